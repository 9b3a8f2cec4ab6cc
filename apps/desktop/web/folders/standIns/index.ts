// The seams where the uploads front end and the professional-notes dialog take over: one line each.
export { SupplementaryDialogStandIn as SupplementaryDialog, type SupplementaryDialogProps } from './SupplementaryDialogStandIn'
export { ProNotesDialogStandIn as ProNotesDialog, type ProNotesDialogProps } from './ProNotesDialogStandIn'
export { uploadSupplementaryStandIn as uploadSupplementary } from './neighbourCalls'
export { deleteUploadStandIn as deleteUpload } from './neighbourCalls'
export { getUploadPresignedUrlStandIn as getUploadPresignedUrl } from './neighbourCalls'
export { listOrdersStandIn as listOrders } from './neighbourCalls'
export { createProNotesOrderStandIn as createProNotesOrder } from './neighbourCalls'
