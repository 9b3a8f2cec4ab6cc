import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { i18nInstance } from '../../i18n'
import { getUploadStatus } from '../api/uploadApi'

const log = createLogger('UploadPage')

export const transcriptionPollMs = 5_000
export const completionNavigationDelayMs = 1_500
const maxFailuresInARow = 3

/**
 * Follows an upload's transcription until it has an abstract; it goes on when the page is
 * left, and reports what it learns through `onStatus`.
 */
export function pollTranscription(uploadId: string, onStatus: (status: string) => void, goToDashboard: () => void): void {
  let polls = 0
  let failures = 0
  const timer = setInterval(() => {
    getUploadStatus(uploadId).then(
      (status) => {
        polls += 1
        failures = 0
        if (status.abstract) {
          clearInterval(timer)
          onStatus('Transcription complete!')
          toast.success(i18nInstance.t('toast.transcriptionComplete'))
          setTimeout(goToDashboard, completionNavigationDelayMs)
          return
        }
        onStatus(`Transcribing...${Math.min(95, 5 * polls)}%`)
      },
      (error: unknown) => {
        log.warn('Transcription status check failed', error)
        failures += 1
        if (failures < maxFailuresInARow) return
        clearInterval(timer)
        onStatus('Status check failed - your file is still being processed.')
        toast.error('Unable to check transcription status. Your file is still being processed - check your dashboard shortly.', { duration: 10_000 })
      },
    )
  }, transcriptionPollMs)
}
