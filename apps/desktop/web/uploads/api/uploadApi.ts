import { z } from 'zod'
import { apiData, apiJson, apiPath } from '../../core/http'
import { createLogger } from '../../core/logger'
import { UploadSummary } from '../../core/records'
import { CreatedUpload, UploadStatusInfo, type UploadPart, type UploadType } from './uploadRecords'

const log = createLogger('Upload')

export interface CreateUploadFields {
  sessionId: string
  type: UploadType
  duration: number | null
  mimeType: string
  fileExtension: string
  fileSize?: number
  title?: string
}

export async function createUpload(fields: CreateUploadFields): Promise<CreatedUpload> {
  return apiData('/self/uploads', CreatedUpload, { method: 'POST', body: { ...fields, multipart: true } })
}

/** The presigned URL that takes one part's bytes. */
export async function createMultipartUploadUrl(uploadId: string, partNumber: number): Promise<string> {
  return apiData(apiPath`/self/uploads/${uploadId}/create-multipart-upload-url`, z.string().min(1), {
    method: 'POST',
    body: { partNumber },
  })
}

/**
 * Sends one part straight to storage, without our credentials, and gives its ETag.
 * A refusal names only its status: storage answers may echo the signed link.
 */
export async function uploadPart(url: string, bytes: Blob): Promise<string> {
  const response = await fetch(url, { method: 'PUT', body: bytes, credentials: 'omit' })
  if (!response.ok) {
    await response.body?.cancel().catch(() => {})
    log.error(`Part upload failed: ${response.status}`)
    throw new Error(`Upload failed with status ${response.status}`)
  }
  const eTag = (response.headers.get('ETag') ?? '').replaceAll('"', '')
  // Completing with an empty ETag could only fail later, or join the wrong bytes.
  if (eTag === '') throw new Error('Part upload answered without an ETag: the storage must expose its ETag header')
  log.debug(`Part uploaded, ETag: ${eTag}`)
  return eTag
}

export async function completeMultipartUpload(uploadId: string, parts: UploadPart[]): Promise<UploadSummary> {
  const summary = await apiData(apiPath`/self/uploads/${uploadId}/complete-multipart-upload`, UploadSummary, {
    method: 'POST',
    body: { parts, compressed: false },
  })
  return { ...summary, duration: null }
}

export async function getUploadStatus(uploadId: string): Promise<UploadStatusInfo> {
  return apiData(apiPath`/self/uploads/${uploadId}`, UploadStatusInfo)
}

/** An address from which the stored file can be fetched. */
export async function getUploadPresignedUrl(uploadId: string): Promise<string> {
  return apiData(apiPath`/self/uploads/${uploadId}/get-presigned-url`, z.string().min(1))
}

export async function deleteUpload(uploadId: string): Promise<void> {
  await apiJson(apiPath`/self/uploads/${uploadId}`, { method: 'DELETE' })
}
