import fixWebmDurationOfBlob from 'fix-webm-duration'
import { createLogger } from '../../core/logger'

const log = createLogger('UploadRecoveryCache')

/** Writes the duration into a WebM header that lacks one; any other blob comes back as it was. */
export async function fixWebmDuration(blob: Blob, durationMs: number): Promise<Blob> {
  try {
    return await fixWebmDurationOfBlob(blob, durationMs, { logger: false })
  } catch (error) {
    log.warn('Failed to fix WebM duration, using original blob', error)
    return blob
  }
}
