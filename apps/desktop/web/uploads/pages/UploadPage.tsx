import { useNavigate } from '@tanstack/react-router'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { useUploadRecoveryStore } from '../../core/stores'
import { i18nInstance } from '../../i18n'
import { useSessionStore } from '../../sessions'
import { UploadView } from '../components/upload/UploadView'
import { uploadFileWithRecovery } from '../recovery/uploadWithRecovery'
import { pollTranscription } from './transcriptionPoll'

const log = createLogger('UploadPage')

export function UploadPage() {
  const navigate = useNavigate()
  const goToDashboard = () => void navigate({ to: '/dashboard' })
  return (
    <UploadView
      onUpload={async (file, title, filename, durationMs, onProgress) => {
        const { addPendingSession, removePendingSession } = useUploadRecoveryStore.getState()
        try {
          const uploadId = await uploadFileWithRecovery({ file, title, filename, durationMs, onProgress }, { addPendingSession, removePendingSession })
          useSessionStore.getState().reset()
          toast.success(i18nInstance.t('toast.fileUploaded'))
          return uploadId
        } catch (error) {
          log.warn('File upload failed', error)
          toast.error(i18nInstance.t('toast.fileUploadFailed'))
          return null
        }
      }}
      onPollTranscription={(uploadId, onStatus) => pollTranscription(uploadId, onStatus, goToDashboard)}
      onComplete={goToDashboard}
      onNavigateHome={goToDashboard}
    />
  )
}
