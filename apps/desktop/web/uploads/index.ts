// Uploads and recovery: the upload client and its flows, the recovery cache, uploads that
// stay recoverable until they complete, slide conversion, HEIC photos and file labels.
import './recovery/cacheHooks'

export * from './api/uploadRecords'
export { fileExtensionOf, isMediaMime, uploadTypeForMime } from './api/uploadTypes'
export {
  completeMultipartUpload,
  createMultipartUploadUrl,
  createUpload,
  deleteUpload,
  getUploadPresignedUrl,
  getUploadStatus,
  uploadPart,
  type CreateUploadFields,
} from './api/uploadApi'
export { partCount, uploadMultipart } from './api/uploadMultipart'
export { uploadFile, uploadInstantSession, uploadRecording, uploadSupplementary } from './api/uploadFlows'

export {
  clearRecoveryDb,
  deleteRecoveryEntry,
  getRecoveryBlob,
  getRecoveryChunks,
  openRecoveryDb,
  putRecoveryBlob,
  putRecoveryChunk,
  recoveryChunkKey,
  recoveryDbName,
  recoveryDbVersion,
  type RecoveryBlobRecord,
  type RecoveryChunkRecord,
} from './recovery/recoveryCache'
export { fixWebmDuration } from './recovery/fixWebmDuration'
export type { PendingSessionActions, RecordingRecoveryIds } from './recovery/pendingSessionActions'
export { uploadFileWithRecovery, uploadRecordingWithRecovery } from './recovery/uploadWithRecovery'
export { clearRecordingRecovery } from './recovery/clearRecordingRecovery'
export {
  cacheRecordingChunk,
  pendingEntryForChunk,
  type RecordingChunk,
  type RecordingKind,
} from './recovery/recordingChunks'
export {
  forgetRecordingInProgress,
  isRecordingInProgress,
  markRecordingInProgress,
} from './recovery/recordingsInProgress'

export * from './slides/slideFiles'
export { convertSlides } from './slides/convertSlides'
export { convertHeicToJpeg, heicJpegQuality, isHeicFile } from './heic/heicConversion'
export { fileTypeBadge, formatFileSize } from './files/fileSize'

export { SupplementaryDialog, type SupplementaryDialogProps } from './components/supplementary/SupplementaryDialog'
export { blockedSupplementaryPrefixes, maxSupplementaryFiles } from './components/supplementary/supplementaryRules'
export {
  useSupplementaryFileActions,
  type SupplementaryFileActions,
} from './components/supplementary/useSupplementaryFileActions'
export { UploadView, type UploadViewProps } from './components/upload/UploadView'
export { transcribingStatus } from './components/upload/uploadRules'
export { RecoveryPage } from './pages/RecoveryPage'
