// Writing tools on selected text, and the exports of notes, transcripts and captions.
export {
  defineText,
  proofreadText,
  requestAiText,
  rewriteText,
  simplifyText,
  type DefineResult,
  type OnText,
} from './api/aiText'
export { exportNotesDocx, docxParagraphsFromHtml, notesDocument } from './exports/exportNotesDocx'
export { docxColourFromCss } from './exports/cssColour'
export { exportTranscriptTxt, transcriptText } from './exports/exportTranscriptTxt'
export { createPdfBlob, exportPdf } from './exports/exportPdf'
export { useCaptionsExport, type HtmlSource } from './exports/useCaptionsExport'
export { SelectionToolbar, type SelectionToolbarProps } from './selection/SelectionToolbar'
export { WritingToolsPopover, rewriteVariants, type WritingToolsRequest } from './selection/WritingToolsPopover'
export { textSurfaces, escapeHtml, paragraphHtml, type TextSurface } from './selection/selectionRules'
