import { LazyPdfViewer } from '../../ui'
import type { TileParts } from '../panels/SessionMosaic'
import type { TileContext } from './tileContext'

export function documentTile({ props }: TileContext): TileParts {
  const { pdfUrl } = props.session
  return { content: pdfUrl ? <LazyPdfViewer pdfUrl={pdfUrl} /> : null }
}
