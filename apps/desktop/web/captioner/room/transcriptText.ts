import type * as Y from 'yjs'
import { transcriptField } from './roomLayout'

/** Whether the room's transcript holds any text, tags aside. */
export function transcriptHasText(ydoc: Y.Doc): boolean {
  return (
    ydoc
      .getXmlFragment(transcriptField)
      .toString()
      .replace(/<[^>]*>/g, '')
      .trim() !== ''
  )
}
