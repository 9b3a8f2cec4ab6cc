import { pdfjs } from 'react-pdf'
import type { DocumentProps } from 'react-pdf'
// The worker ships among the app's own files (a hashed Vite asset), so it loads from the
// host's own scheme as from a web server, never from a CDN.
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url'

pdfjs.GlobalWorkerOptions.workerSrc = workerUrl

/**
 * Document options shared by every viewer, one object so that react-pdf does not reload.
 * pdf.js 6 compiles nothing with eval; the flag keeps it so should an older build come back.
 */
export const pdfDocumentOptions = { isEvalSupported: false } as NonNullable<DocumentProps['options']>
