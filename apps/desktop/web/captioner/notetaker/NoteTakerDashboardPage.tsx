import { useNavigate } from '@tanstack/react-router'
import { useCallback, useEffect, useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { useUploadRecoveryStore } from '../../core/stores'
import { getAssignedCaptionTasks, getSessions, listNoteTakerSessions, type NoteTakerAssignment } from '../../sessions'
import { TooltipProvider } from '../../ui'
import { getRecoveryBlob, isRecordingInProgress } from '../../uploads'
import { pendingCaptionerEntries } from '../recorder/captionerRecovery'
import { submissionTitle, uploadCachedRecording } from '../page/captionerSubmission'
import { NoteTakerDashboardView } from './NoteTakerDashboardView'
import { toLiveSessions, type LiveCaptionSession } from './noteTakerRules'

const log = createLogger('NoteTakerDashboardPage')

/**
 * Uploads what of a live session still waits on this device. A cache that cannot be read
 * fails quietly; audio the browser cleared away is forgotten with a toast; an upload that
 * fails keeps everything and says so.
 */
export async function retryLiveSessionUpload(
  sessionId: string,
  say: (key: 'toast.cachedDataNotFound' | 'toast.uploadFailed') => void,
) {
  const store = useUploadRecoveryStore.getState()
  for (const entry of pendingCaptionerEntries(sessionId)) {
    if (isRecordingInProgress(entry.recoveryId)) continue
    const audioBlob = await getRecoveryBlob(entry.recoveryId)
    if (!audioBlob) {
      store.removePendingSession(entry.recoveryId)
      say('toast.cachedDataNotFound')
      return
    }
    try {
      await uploadCachedRecording({
        sessionId,
        recoveryId: entry.recoveryId,
        audioBlob,
        entry,
        fallbackTitle: submissionTitle(entry.title),
      })
    } catch (error) {
      log.warn('Failed to upload a cached live session', error)
      say('toast.uploadFailed')
      throw error
    }
  }
}

/** The note-taker's home page: loads both lists and leads to the session viewer, the captioner page and its review. */
export function NoteTakerDashboardPage() {
  const { t, i18n } = useTranslation()
  const navigate = useNavigate()
  const [sessions, setSessions] = useState<NoteTakerAssignment[]>([])
  const [loading, setLoading] = useState(true)
  const [liveSessions, setLiveSessions] = useState<LiveCaptionSession[]>([])
  const [liveLoading, setLiveLoading] = useState(true)
  const pendingSessions = useUploadRecoveryStore((state) => state.pendingSessions)
  const pendingIds = useMemo(
    () =>
      new Set(
        pendingSessions
          .filter((entry) => entry.type === 'captioner-session' && entry.localSessionId)
          .map((entry) => entry.localSessionId as string),
      ),
    [pendingSessions],
  )

  useEffect(() => {
    let alive = true
    listNoteTakerSessions()
      .then((list) => alive && setSessions(list))
      .catch((error: unknown) => log.warn('Failed to load note-taker sessions', error))
      .finally(() => alive && setLoading(false))
    return () => {
      alive = false
    }
  }, [])

  const fallbackTitle = t('noteTaker.fallbackSessionTitle')
  useEffect(() => {
    let alive = true
    Promise.all([getAssignedCaptionTasks(), getSessions().catch(() => [])])
      .then(([tasks, own]) => {
        if (!alive) return
        const submitted = new Set(own.map((session) => session.remoteId ?? session.localId))
        setLiveSessions(toLiveSessions(tasks, submitted, fallbackTitle))
      })
      .catch((error: unknown) => log.warn('Failed to load live caption sessions', error))
      .finally(() => alive && setLiveLoading(false))
    return () => {
      alive = false
    }
  }, [fallbackTitle, i18n.language])

  const onRetryUpload = useCallback((id: string) => retryLiveSessionUpload(id, (key) => void toast.error(t(key))), [t])

  return (
    <TooltipProvider delayDuration={400}>
      <NoteTakerDashboardView
        sessions={sessions}
        loading={loading}
        onOpenSession={(id) => void navigate({ to: '/session/$sessionId', params: { sessionId: id } })}
        onJoinBySessionId={(id) => void navigate({ to: '/captioner/$sessionId', params: { sessionId: id } })}
        liveSessions={liveSessions}
        liveSessionsLoading={liveLoading}
        onOpenLiveSession={(id) => {
          const submitted = liveSessions.find((row) => row.id === id)?.qvSubmitted
          void navigate({
            to: submitted ? '/captioner/$sessionId/review' : '/captioner/$sessionId',
            params: { sessionId: id },
          })
        }}
        pendingUploadSessionIds={pendingIds}
        onRetryUpload={onRetryUpload}
      />
    </TooltipProvider>
  )
}
