// What the dashboard pages take from the subsystems beside them, one line each. A line that
// points into standIns/ marks a part still being built elsewhere; it moves to the real one.
export { SearchInput } from '../../shell' // shell/search
export { SharedFoldersSection, AllSessionsView } from '../../folders' // folders views
export { ProNotesDialog } from '../../proNotes' // notes
export { listOrders, createProNotesOrder, quoteProNotesOrder } from '../../proNotes' // notes
export { ActivePodiumSessionBanner } from './standIns/NeighbourStandIns' // podium
export { getActivePodiumSession, stopPodiumRecording, type PodiumActiveSession } from './standIns/neighbourCalls' // podium
export { SupplementaryDialog, UploadView } from '../../uploads' // uploads
export { uploadSupplementary, deleteUpload, getUploadStatus, uploadFileWithRecovery } from '../../uploads' // uploads
export type { UploadProgress, UploadStatusInfo } from '../../uploads'
export { ProfileView } from './standIns/NeighbourStandIns' // profile
