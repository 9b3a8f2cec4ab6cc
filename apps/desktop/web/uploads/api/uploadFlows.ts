import { createLogger } from '../../core/logger'
import { createUpload } from './uploadApi'
import { uploadMultipart } from './uploadMultipart'
import type {
  FileUploadInput,
  RecordingUploadInput,
  RecordingUploadResult,
  SupplementaryUploadInput,
  UploadType,
} from './uploadRecords'
import { createSession } from './uploadSession'
import { fileExtensionOf, uploadTypeForMime } from './uploadTypes'

const log = createLogger('Upload')

async function newSessionId(title: string, localSessionId: string): Promise<string> {
  const session = await createSession({ title, localSessionId })
  if (!session.remoteId) throw new Error('Session was not created on the server')
  return session.remoteId
}

async function uploadRecordingAs(type: UploadType, input: RecordingUploadInput): Promise<RecordingUploadResult> {
  const sessionId = await newSessionId(input.title, input.localSessionId)
  const upload = await createUpload({
    sessionId,
    type,
    duration: input.durationMs,
    mimeType: input.audioBlob.type || 'audio/webm',
    fileExtension: 'webm',
  })
  await uploadMultipart(upload.id, input.audioBlob, input.onProgress)
  log.info(`Recording uploaded as ${upload.id}`)
  return { sessionId, uploadId: upload.id }
}

/** A recording made in the application becomes a new session with its upload. */
export function uploadRecording(input: RecordingUploadInput): Promise<RecordingUploadResult> {
  return uploadRecordingAs('qv-desktop-recording', input)
}

/** The audio of a captioner's live session; gives the new session's id. */
export async function uploadInstantSession(input: RecordingUploadInput): Promise<string> {
  return (await uploadRecordingAs('qv-instant-session', input)).sessionId
}

/** A chosen file becomes a new session with its upload; gives the upload's id. */
export async function uploadFile(input: FileUploadInput): Promise<string> {
  const sessionId = await newSessionId(input.title, crypto.randomUUID())
  const upload = await createUpload({
    sessionId,
    type: uploadTypeForMime(input.file.type),
    duration: input.durationMs,
    mimeType: input.file.type || 'application/octet-stream',
    fileExtension: fileExtensionOf(input.file.name),
    fileSize: input.file.size,
    title: input.filename,
  })
  await uploadMultipart(upload.id, input.file, input.onProgress)
  return upload.id
}

/** A file attached to an existing session; gives the upload's id. */
export async function uploadSupplementary({ sessionId, file, onProgress }: SupplementaryUploadInput): Promise<string> {
  const upload = await createUpload({
    sessionId,
    type: 'qv-supplementary',
    duration: null,
    mimeType: file.type || 'application/octet-stream',
    fileExtension: fileExtensionOf(file.name),
    fileSize: file.size,
    title: file.name,
  })
  await uploadMultipart(upload.id, file, onProgress)
  return upload.id
}
