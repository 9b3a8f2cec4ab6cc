// What the folder pages take from the uploads front end, the sessions client and the
// professional-notes orders: one line each.
export { SupplementaryDialog, type SupplementaryDialogProps } from '../../uploads'
export { ProNotesDialog, type ProNotesDialogProps } from '../../proNotes'
export { uploadSupplementary, deleteUpload } from '../../uploads'
export { getUploadPresignedUrl } from '../../sessions'
export { listOrders, createProNotesOrder, quoteProNotesOrder } from '../../proNotes'
