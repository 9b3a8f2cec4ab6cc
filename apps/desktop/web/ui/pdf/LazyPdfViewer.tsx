import { lazy, Suspense } from 'react'
import { Spinner } from '../kit/Spinner'
import type { PdfViewerProps } from './PdfViewer'

// pdf.js loads with the first document shown, not with the screen around it.
const PdfViewer = lazy(() => import('./PdfViewer').then((module) => ({ default: module.PdfViewer })))

/** The PDF viewer, fetched on first use, with a spinner meanwhile. */
export function LazyPdfViewer(props: PdfViewerProps) {
  return (
    <Suspense fallback={<Spinner className="m-auto mt-10 size-8" />}>
      <PdfViewer {...props} />
    </Suspense>
  )
}
