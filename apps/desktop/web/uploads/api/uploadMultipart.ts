import { completeMultipartUpload, createMultipartUploadUrl, uploadPart } from './uploadApi'
import { multipartPartSize, type UploadPart, type UploadProgress } from './uploadRecords'

/** How many parts a blob is sent in; an empty blob is one empty part. */
export function partCount(size: number): number {
  return Math.max(1, Math.ceil(size / multipartPartSize))
}

/**
 * Sends the blob in 5 MiB slices, one after another, then completes the upload.
 * Progress counts parts; the last report comes before the completion request.
 */
export async function uploadMultipart(uploadId: string, blob: Blob, onProgress?: UploadProgress): Promise<void> {
  const total = partCount(blob.size)
  onProgress?.(0, total)
  const parts: UploadPart[] = []
  for (let partNumber = 1; partNumber <= total; partNumber += 1) {
    const start = (partNumber - 1) * multipartPartSize
    const slice = blob.slice(start, Math.min(partNumber * multipartPartSize, blob.size))
    const url = await createMultipartUploadUrl(uploadId, partNumber)
    const eTag = await uploadPart(url, slice)
    parts.push({ partNumber, eTag })
    onProgress?.(partNumber, total)
  }
  await completeMultipartUpload(uploadId, parts)
}
