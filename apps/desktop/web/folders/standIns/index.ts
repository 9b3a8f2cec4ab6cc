// The seams where the uploads front end and the professional-notes dialog take over: one line each.
// Lines that point into this folder are stand-ins.
export { SupplementaryDialog, type SupplementaryDialogProps } from '../../uploads'
export { ProNotesDialogStandIn as ProNotesDialog, type ProNotesDialogProps } from './ProNotesDialogStandIn'
export { uploadSupplementary, deleteUpload } from '../../uploads'
export { getUploadPresignedUrl } from '../../sessions'
export { listOrdersStandIn as listOrders } from './neighbourCalls'
export { createProNotesOrderStandIn as createProNotesOrder } from './neighbourCalls'
