import { useNavigate } from '@tanstack/react-router'
import { useMemo, useSyncExternalStore } from 'react'
import { toast } from 'sonner'
import { i18nInstance } from '../../i18n'
import { createLogger } from '../../core/logger'
import { useUploadRecoveryStore } from '../../core/stores'
import { useSessionStore } from '../../sessions'
import type { UploadProgress } from '../api/uploadRecords'
import { RecoverySessionList } from '../components/recovery/RecoverySessionList'
import { recoverPendingSession } from '../recovery/recoverPendingSession'
import { onRecordingsInProgressChange, recordingsInProgress } from '../recovery/recordingsInProgress'
import { clearRecoveryDb, deleteRecoveryEntry } from '../recovery/recoveryCache'

const log = createLogger('RecoveryPage')

// The notices of a recovered upload name the session by its own title and stay in English.
const uploadedText = (title: string) => `"${title}" uploaded successfully`
const uploadFailedText = (title: string) => `Failed to upload "${title}". Please try again.`

/** What the recovery page offers: neither captioner sessions nor a recording still being made. */
function listedEntries(
  pendingSessions: ReturnType<typeof useUploadRecoveryStore.getState>['pendingSessions'],
  inProgress: ReadonlySet<string> = recordingsInProgress(),
) {
  return pendingSessions.filter((entry) => entry.type !== 'captioner-session' && !inProgress.has(entry.recoveryId))
}

export function RecoveryPage() {
  const navigate = useNavigate()
  const pendingSessions = useUploadRecoveryStore((state) => state.pendingSessions)
  // A recording that ends while the page shows (its recorder handed over its last chunk) is listed then.
  const inProgress = useSyncExternalStore(onRecordingsInProgressChange, recordingsInProgress)
  const sessions = useMemo(() => listedEntries(pendingSessions, inProgress), [pendingSessions, inProgress])
  const goHome = () => void navigate({ to: '/dashboard' })
  const listedCount = () => listedEntries(useUploadRecoveryStore.getState().pendingSessions).length

  const onRecover = async (recoveryId: string, onProgress: UploadProgress) => {
    const entry = sessions.find((session) => session.recoveryId === recoveryId)
    if (!entry) return
    const wasLast = listedCount() <= 1
    const { removePendingSession } = useUploadRecoveryStore.getState()
    try {
      if ((await recoverPendingSession(entry, onProgress)) === 'missing') {
        removePendingSession(recoveryId)
        toast.error(i18nInstance.t('toast.cachedDataNotFound'))
        return
      }
    } catch (error) {
      log.warn('Failed to upload recovered session', error)
      toast.error(uploadFailedText(entry.title))
      return
    }
    await deleteRecoveryEntry(recoveryId).catch(() => {})
    removePendingSession(recoveryId)
    useSessionStore.getState().reset()
    toast.success(uploadedText(entry.title))
    if (wasLast) goHome()
  }

  const onDiscard = (recoveryId: string) => {
    const wasLast = listedCount() <= 1
    void deleteRecoveryEntry(recoveryId).catch(() => {})
    useUploadRecoveryStore.getState().removePendingSession(recoveryId)
    toast(i18nInstance.t('toast.sessionDiscarded'))
    if (wasLast) goHome()
  }

  // Everything cached goes, whatever the list shows, captioner sessions and bytes no entry names
  // included: only a recording still being made keeps its chunks and its entry.
  const onDiscardAll = async () => {
    const { pendingSessions, removePendingSession, clearAllPendingSessions } = useUploadRecoveryStore.getState()
    const recording = recordingsInProgress()
    await clearRecoveryDb(recording).catch(() => {})
    if (recording.size === 0) clearAllPendingSessions()
    else
      for (const entry of pendingSessions) if (!recording.has(entry.recoveryId)) removePendingSession(entry.recoveryId)
    toast(i18nInstance.t('toast.allCachedSessionsDiscarded'))
    goHome()
  }

  return (
    <RecoverySessionList
      sessions={sessions}
      onRecover={onRecover}
      onDiscard={onDiscard}
      onDiscardAll={() => void onDiscardAll()}
      onNavigateHome={goHome}
    />
  )
}
