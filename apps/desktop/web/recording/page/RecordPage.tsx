import { useNavigate, useSearch } from '@tanstack/react-router'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { getLiveCaptioningToken, useAuthStore } from '../../core/auth'
import { buildConfig } from '../../core/config/buildConfig'
import { createLogger } from '../../core/logger'
import { useActiveRecordingStore, useOnboardingStore } from '../../core/stores'
import { convertSlides, forgetRecordingInProgress } from '../../uploads'
import { defineText, proofreadText, rewriteText, simplifyText } from '../../writing'
import { haltMessage } from '../engine/haltMessages'
import type { HaltReason } from '../engine/recorderEngine'
import type { RecoveredRecording } from '../engine/recordingTypes'
import { RecordingView } from '../view/RecordingView'
import type { CollaborationConfig, RecordingFinish } from '../view/recordingViewProps'
import { cacheChunkInOrder } from './chunkCache'
import { indicatorReports } from './indicatorReports'
import { loadRecoveredRecording } from './loadRecoveredRecording'
import { discardRecordedSession, saveRecordedSession, type SavePart } from './recordingOutcome'
import { idsForNewPage, newRecordingIds } from './recordingIds'

const log = createLogger('RecordPage')

const failedPartToast = {
  bookmarks: 'toast.recordingBookmarksFailed',
  slides: 'toast.recordingSlidesFailed',
  folder: 'toast.recordingFolderFileFailed',
} as const satisfies Record<SavePart, string>

/** Gives the engine's report of its parked recording time to reach the store before the page decides. */
const parkingSettleMs = 100
const staleIndicatorDelayMs = 50

/** The page of `/record`: the recording's identity, its chunk cache, the indicator, save and discard. */
export function RecordPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const { recover, folderId } = useSearch({ from: '/authenticated/record' })
  const [ids, setIds] = useState(idsForNewPage)
  const { localSessionId, recoveryId } = ids
  const cachedRef = useRef(false)
  const [recovered, setRecovered] = useState<RecoveredRecording | undefined>()
  const [loading, setLoading] = useState(recover !== undefined)
  const user = useAuthStore((state) => state.user)
  const tourRunning = useOnboardingStore((state) => state.running)

  useEffect(() => {
    if (!recover) return
    let alive = true
    void loadRecoveredRecording(recover).then((lookup) => {
      if (!alive) return
      if (lookup.outcome === 'found') setRecovered(lookup.recording)
      else if (lookup.outcome === 'no-entry') toast.error(t('toast.recoverySessionNotFound'))
      else if (lookup.outcome === 'no-data') toast.error(t('toast.cachedDataNotFound'))
      else {
        log.warn('Failed to read the cached recording', lookup.error)
        toast.error(t('toast.recoveryCacheReadFailed'))
      }
      setLoading(false)
    })
    return () => {
      alive = false
    }
  }, [recover, t])

  // A stale indicator from an earlier page goes; the engine's next report of a live recording brings it back.
  useEffect(() => {
    const timer = setTimeout(() => useActiveRecordingStore.getState().deactivate(), staleIndicatorDelayMs)
    return () => clearTimeout(timer)
  }, [])

  // Leaving after chunks were cached, unless the recording was parked: its chunks stay until
  // the server holds the file or the whole file is cached (a save clears them then, a discard
  // at once), and once nothing records into them the recovery page lists them.
  useEffect(
    () => () => {
      if (!cachedRef.current) return
      setTimeout(() => {
        if (!useActiveRecordingStore.getState().isActive) forgetRecordingInProgress(recoveryId)
      }, parkingSettleMs)
    },
    [recoveryId],
  )

  const onRecordingStateChange = useMemo(() => indicatorReports(localSessionId), [localSessionId])

  const onRecordingChunkAvailable = useCallback(
    (chunkIndex: number, chunk: Blob, mimeType: string, title: string) => {
      cachedRef.current = true
      return cacheChunkInOrder(recoveryId, chunkIndex, chunk, mimeType, title)
    },
    [recoveryId],
  )

  const onRecordingHalted = useCallback(
    (reason: HaltReason) => {
      const message = haltMessage[reason]
      if (message) toast.error(t(message))
    },
    [t],
  )
  const onRecordingStartFailed = useCallback(() => toast.error(t('toast.recordingStartFailed')), [t])

  const onFinish: RecordingFinish = useCallback(
    async (title, audioBlob, durationMs, _localSessionId, onProgress, extras) => {
      const outcome = await saveRecordedSession({
        localSessionId,
        recoveryId,
        recoverId: recover,
        folderId,
        title,
        audioBlob,
        durationMs,
        onProgress,
        extras,
      })
      if (!outcome.saved) {
        toast.error(t('toast.recordingSaveFailed'))
        // The recording waits on the recovery page under its ids. The next one made here gets
        // ids of its own, so it cannot write over those chunks or join the session this save made.
        if (!recover) {
          forgetRecordingInProgress(recoveryId)
          cachedRef.current = false
          setIds(newRecordingIds())
        }
        return
      }
      if (outcome.failedParts.length === 0) toast.success(t('toast.recordingSaved'))
      for (const part of outcome.failedParts) toast.error(t(failedPartToast[part]))
      if (outcome.filedInto) void navigate({ to: '/folder/$folderId', params: { folderId: outcome.filedInto } })
      else void navigate({ to: '/dashboard' })
    },
    [folderId, localSessionId, navigate, recover, recoveryId, t],
  )

  const onDiscard = useCallback(async () => {
    await discardRecordedSession(localSessionId, recoveryId, recover)
    toast(t('toast.recordingDiscarded'))
    void navigate({ to: '/dashboard' })
  }, [localSessionId, navigate, recover, recoveryId, t])

  if (loading) return null

  const collaboration: CollaborationConfig | undefined = buildConfig.collabServerUrl
    ? { serverUrl: buildConfig.collabServerUrl, userName: user?.name.fullName || 'Anonymous' }
    : undefined

  return (
    <RecordingView
      // A new recording starts on a fresh view, with an engine and microphone of its own.
      key={localSessionId}
      localSessionId={localSessionId}
      collaboration={collaboration}
      recoveredSession={recovered}
      getBackgroundTitle={() => {
        const store = useActiveRecordingStore.getState()
        return store.isActive ? store.title : undefined
      }}
      onRecordingChunkAvailable={onRecordingChunkAvailable}
      onRecordingStateChange={onRecordingStateChange}
      onRecordingHalted={onRecordingHalted}
      onRecordingStartFailed={onRecordingStartFailed}
      onFinish={onFinish}
      onDiscard={onDiscard}
      saveLocked={tourRunning}
      onDiscardConfirmOpen={() => useOnboardingStore.getState().signalEvent('recording-discard-confirm-opened')}
      onConvertSlides={convertSlides}
      onDefine={defineText}
      onSimplify={simplifyText}
      onRewrite={rewriteText}
      onProofread={proofreadText}
      onGetLiveCaptionToken={getLiveCaptioningToken}
      onNavigateHome={() => void navigate({ to: '/dashboard' })}
    />
  )
}
