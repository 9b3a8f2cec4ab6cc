import { useNavigate } from '@tanstack/react-router'
import { useEffect, useRef } from 'react'
import type { TFunction } from 'i18next'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { getDataGeneration, isCurrentGeneration, useUploadRecoveryStore } from '../../core/stores'
import { useSessionStore } from '../../sessions'
import { UploadView, getUploadStatus, uploadFileWithRecovery } from '../../uploads'
import { startTranscriptionPoll, type TranscriptionPollEnd } from './transcriptionPoll'

const log = createLogger('UploadPage')

// The same English in every display language, like the poll's failed-checks line.
const checksFailedToast =
  'Unable to check transcription status. Your file is still being processed - check your dashboard shortly.'
const endToastKeys = {
  failed: 'toast.transcriptionFailedFileKept',
  timedOut: 'toast.transcriptionTakingLong',
} as const

function endToast(end: Exclude<TranscriptionPollEnd, 'complete'>, t: TFunction): string {
  return end === 'checksFailed' ? checksFailedToast : t(endToastKeys[end])
}

export function UploadPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const toDashboard = () => void navigate({ to: '/dashboard' })
  // Polls belong to the page: leaving it, or signing out, ends them.
  const polls = useRef(new Set<() => void>())
  useEffect(() => {
    const running = polls.current
    return () => {
      for (const stop of running) stop()
      running.clear()
    }
  }, [])

  const upload = async (
    file: File,
    title: string,
    filename: string,
    durationMs: number | null,
    onProgress: (sent: number, total: number) => void,
  ): Promise<string | null> => {
    try {
      const { addPendingSession, removePendingSession } = useUploadRecoveryStore.getState()
      const uploadId = await uploadFileWithRecovery(
        { file, title, filename, durationMs, onProgress },
        { addPendingSession, removePendingSession },
      )
      useSessionStore.getState().reset()
      toast.success(t('toast.fileUploaded'))
      return uploadId
    } catch (error) {
      log.warn('File upload failed', error)
      toast.error(t('toast.fileUploadFailed'))
      return null
    }
  }

  const pollTranscription = (uploadId: string, setStatus: (text: string) => void, onEnded: () => void) => {
    const generation = getDataGeneration()
    const stop = startTranscriptionPoll(uploadId, {
      getStatus: getUploadStatus,
      setStatus,
      t,
      isCurrent: () => isCurrentGeneration(generation),
      onCheckFailed: (error) => log.warn('Transcription status check failed', error),
      onEnd: (end) => {
        onEnded()
        if (end === 'complete') toast.success(t('toast.transcriptionComplete'))
        else toast.error(endToast(end, t), { duration: 10_000 })
      },
      onRedirect: () => {
        polls.current.delete(stop)
        toDashboard()
      },
    })
    polls.current.add(stop)
  }

  return (
    <UploadView
      onUpload={upload}
      onPollTranscription={pollTranscription}
      onComplete={toDashboard}
      onNavigateHome={toDashboard}
    />
  )
}
