import { useNavigate, useSearch } from '@tanstack/react-router'
import { TriangleAlertIcon, VideoOffIcon } from 'lucide-react'
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { isUuid, type Podium } from '../../core/records'
import { BackButton, Button, ConfirmDialog, Spinner } from '../../ui'
import {
  getPodium,
  isPodiumBusy,
  listOrganisationPodiums,
  releasePodium,
  setPodiumDevices,
  startPreviewStream,
} from '../api/podiumApi'
import type { InstructorStopwatchHandle } from '../components/InstructorStopwatch'
import { PodiumControlsBar } from '../components/PodiumControlsBar'
import { PodiumLivePreview } from '../components/PodiumLivePreview'
import { PodiumPhaseAnnouncer } from '../components/PodiumPhaseAnnouncer'
import { PodiumProcessingDialog } from '../components/PodiumProcessingDialog'
import { PreemptConfirmDialog } from '../components/PreemptConfirmDialog'
import { podiumMaxRecordingSeconds, useRecordingLifecycle } from '../lifecycle/useRecordingLifecycle'
import { useRecordingWatchdog } from '../lifecycle/useRecordingWatchdog'
import type { PodiumDeviceError, WatchdogAlert } from '../lifecycle/watchdogRules'
import { answeredWith, isPodiumPermissionDenied } from '../lib/podiumErrors'
import { useInstructorStore } from '../store/InstructorStore'
import { PodiumDeviceSelectors } from './PodiumDeviceSelectors'
import { PodiumStandbyPanel } from './PodiumStandbyPanel'
import { defaultPodiumSessionTitle } from './podiumTitle'
import { usePodiumPhase } from './usePodiumPhase'

const log = createLogger('InstructorPodiumPage')

export const podiumListPollMs = 15_000
export const podiumReleaseTimeoutMs = 20_000
export const podiumReleasePollMs = 1_000
const refreshSettleMs = 500
/** The waits before each new attempt at a preview that went away; the last one repeats. */
export const previewRetryDelaysMs = [1_000, 2_000, 4_000, 8_000, 15_000]

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms))

/** The user's own recording running or paused on the podium, when that is what it holds. */
function ownRecordingOn(podium: Podium) {
  const active = podium.activeSession
  return isPodiumBusy(podium) && active?.isMine && active.sessionId ? { ...active, sessionId: active.sessionId } : null
}

/** Why the preview is away: its room ended or would not open, or another user records on the podium. */
type PreviewAway = 'lost' | 'elsewhere'

interface PageAlert {
  title: string
  description: string
}

/**
 * The podium page. Its store is reset before anything of it renders, so nothing of an
 * earlier visit (a recording, a selection) is seen by its hooks.
 */
export function InstructorPodiumPage() {
  const [ready, setReady] = useState(false)
  useLayoutEffect(() => {
    useInstructorStore.getState().reset()
    setReady(true)
  }, [])
  return ready ? <PodiumPage /> : null
}

function PodiumPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const search = useSearch({ from: '/authenticated/instructorpodium' })
  const { phase, beginPreparePreview, enterPreviewing, resetToStandby } = usePodiumPhase()
  const selectedPodiumId = useInstructorStore((state) => state.selectedPodiumId)
  const previewCredentials = useInstructorStore((state) => state.previewCredentials)
  const recordingId = useInstructorStore((state) => state.recordingId)
  const isRecording = useInstructorStore((state) => state.isRecording)
  const streamName = useInstructorStore((state) => state.streamName)
  const muted = useInstructorStore((state) => state.muted)
  const store = useInstructorStore.getState

  const [podiums, setPodiums] = useState<Podium[]>([])
  const [listLoaded, setListLoaded] = useState(false)
  const [refreshing, setRefreshing] = useState(false)
  const [loadingMessage, setLoadingMessage] = useState('')
  const [previewPlaying, setPreviewPlaying] = useState(false)
  const [previewStatus, setPreviewStatus] = useState('')
  const [previewAway, setPreviewAway] = useState<PreviewAway | null>(null)
  // Each new value joins the preview's room again.
  const [previewConnection, setPreviewConnection] = useState(0)
  const previewRetry = useRef({ attempt: 0, generation: 0, timer: null as ReturnType<typeof setTimeout> | null })
  const [chosenCamera, setChosenCamera] = useState<string | null>(null)
  const [chosenMicrophone, setChosenMicrophone] = useState<string | null>(null)
  const [sharedFolderId, setSharedFolderId] = useState<string | null>(null)
  const [alert, setAlert] = useState<PageAlert | null>(null)
  const titleFromSession = useRef(false)
  const resumeHandled = useRef(false)
  const resumeRefusalShown = useRef(false)
  const stopwatchRef = useRef<InstructorStopwatchHandle>(null)
  const alive = useRef(true)
  // The list as the latest step left it, for work that continues after an await.
  const podiumsRef = useRef<Podium[]>([])

  /** Forgets a pending attempt at the preview, and any attempt still out. */
  const cancelPreviewRetry = useCallback(() => {
    const retry = previewRetry.current
    retry.generation += 1
    if (retry.timer !== null) clearTimeout(retry.timer)
    retry.timer = null
  }, [])

  /** As `cancelPreviewRetry`; the next loss waits the shortest time again. */
  const endPreviewRetry = useCallback(() => {
    cancelPreviewRetry()
    previewRetry.current.attempt = 0
  }, [cancelPreviewRetry])

  useEffect(() => {
    alive.current = true
    return () => {
      alive.current = false
      cancelPreviewRetry()
    }
  }, [cancelPreviewRetry])

  const replaceList = useCallback((next: Podium[]) => {
    podiumsRef.current = next
    setPodiums(next)
  }, [])
  const putIntoList = (podium: Podium) =>
    replaceList(podiumsRef.current.map((entry) => (entry.id === podium.id ? podium : entry)))

  const selectedPodium = podiums.find((podium) => podium.id === selectedPodiumId)
  const ownSessionTitle =
    selectedPodium && isPodiumBusy(selectedPodium) && selectedPodium.activeSession?.isMine
      ? (selectedPodium.activeSession.title ?? null)
      : null

  useEffect(() => {
    const folder = search.sharedfolder
    if (typeof folder === 'string' && isUuid(folder)) setSharedFolderId(folder)
  }, [search.sharedfolder])

  useEffect(() => {
    listOrganisationPodiums()
      .then((list) => {
        if (alive.current) replaceList(list)
      })
      .catch((error: unknown) => {
        if (!alive.current) return
        if (answeredWith(error, 403)) {
          toast.error(t('podium.errors.permissionDenied'))
          void navigate({ to: '/dashboard' })
          return
        }
        log.warn('Failed to load podium list', error)
        toast.error(t('podium.errors.cameraListFailed'))
      })
      .finally(() => {
        if (alive.current) setListLoaded(true)
      })
    // The first list, once per visit.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [])

  const refresh = async () => {
    setRefreshing(true)
    try {
      const list = await listOrganisationPodiums()
      if (alive.current) replaceList(list)
    } catch (error) {
      if (!alive.current) return
      log.warn('Failed to refresh podiums', error)
      toast.error(t('podium.errors.cameraListFailed'))
    } finally {
      setTimeout(() => {
        if (alive.current) setRefreshing(false)
      }, refreshSettleMs)
    }
  }

  useEffect(() => {
    if (phase !== 'STANDBY') return
    let open = true
    const tick = () => {
      if (document.visibilityState !== 'visible') return
      listOrganisationPodiums().then(
        (list) => {
          if (open) replaceList(list)
        },
        (error: unknown) => log.debug('Background podium poll failed; keeping last list', error),
      )
    }
    const onVisibility = () => {
      if (document.visibilityState === 'visible') tick()
    }
    const timer = setInterval(tick, podiumListPollMs)
    document.addEventListener('visibilitychange', onVisibility)
    return () => {
      open = false
      clearInterval(timer)
      document.removeEventListener('visibilitychange', onVisibility)
    }
  }, [phase, replaceList])

  const selectPodium = useCallback((podium: Podium) => {
    const { selectPodium: select, setStreamName } = useInstructorStore.getState()
    select(podium.id, podium.hardwareId)
    setStreamName(defaultPodiumSessionTitle(podium))
  }, [])

  useEffect(() => {
    const { setStreamName } = useInstructorStore.getState()
    if (ownSessionTitle) {
      titleFromSession.current = true
      setStreamName(ownSessionTitle)
    } else if (titleFromSession.current) {
      titleFromSession.current = false
      if (selectedPodium) setStreamName(defaultPodiumSessionTitle(selectedPodium))
    }
  }, [ownSessionTitle, selectedPodium])

  const restartPreview = async (): Promise<boolean> => {
    const podiumId = store().selectedPodiumId
    if (!podiumId) return false
    setPreviewPlaying(false)
    const preparing = t('podium.loading.preparingPreview')
    setPreviewStatus(preparing)
    setLoadingMessage(preparing)
    beginPreparePreview()
    try {
      const credentials = await startPreviewStream(podiumId)
      if (!alive.current) return false
      store().setPreviewCredentials(credentials)
      const entry = podiumsRef.current.find((podium) => podium.id === podiumId)
      setChosenCamera(entry?.cameras?.find((device) => device.isActive)?.id ?? null)
      setChosenMicrophone(entry?.microphones?.find((device) => device.isActive)?.id ?? null)
      enterPreviewing()
      return true
    } catch (error) {
      if (!alive.current) return false
      log.warn('Failed to start preview stream', error)
      store().setPreviewCredentials(null)
      resetToStandby()
      if (isPodiumPermissionDenied(error)) {
        toast.error(t('podium.errors.devicePermission'))
        return false
      }
      if (answeredWith(error, 403)) {
        toast.error(t('podium.errors.permissionDenied'))
        void navigate({ to: '/dashboard' })
        return true
      }
      return false
    }
  }

  const previewOrSay = async () => {
    if (!(await restartPreview()) && alive.current) toast.error(t('podium.errors.previewFailed'))
  }

  // The preview went away while previewing: the page stays as it is, with its recording's
  // controls, and new credentials are asked for after a growing wait until the picture is back.
  const schedulePreviewRetry = () => {
    cancelPreviewRetry()
    const retry = previewRetry.current
    const delay = previewRetryDelaysMs[Math.min(retry.attempt, previewRetryDelaysMs.length - 1)]
    retry.attempt += 1
    retry.timer = setTimeout(() => void retryPreview(), delay)
  }

  const retryPreview = async () => {
    const retry = previewRetry.current
    retry.timer = null
    const generation = retry.generation
    const podiumId = store().selectedPodiumId
    const current = () =>
      alive.current &&
      retry.generation === generation &&
      store().phase === 'PREVIEWING' &&
      store().selectedPodiumId === podiumId
    if (!podiumId || !current()) return
    try {
      const credentials = await startPreviewStream(podiumId)
      if (!current()) return
      setPreviewAway('lost')
      store().setPreviewCredentials(credentials)
      setPreviewConnection((count) => count + 1)
    } catch (error) {
      if (!current()) return
      if (answeredWith(error, 403)) {
        toast.error(t('podium.errors.permissionDenied'))
        void navigate({ to: '/dashboard' })
        return
      }
      log.debug('Preview still away', error)
      setPreviewAway(answeredWith(error, 409) ? 'elsewhere' : 'lost')
      schedulePreviewRetry()
    }
  }

  const previewLost = () => {
    setPreviewPlaying(false)
    setPreviewAway((away) => away ?? 'lost')
    schedulePreviewRetry()
  }

  // A preview is retried only while previewing.
  useEffect(() => {
    if (phase === 'PREVIEWING') return
    endPreviewRetry()
    setPreviewAway(null)
  }, [phase, endPreviewRetry])

  const takeOver = async (): Promise<boolean> => {
    const { selectedPodiumId: podiumId, phase: phaseAtStart } = store()
    if (!podiumId) return false
    setLoadingMessage(t('podium.loading.takingOver'))
    try {
      await releasePodium(podiumId)
    } catch (error) {
      log.warn('Failed to release podium for takeover', error)
      toast.error(t('podium.errors.takeoverFailed'))
      return false
    }
    const deadline = Date.now() + podiumReleaseTimeoutMs
    let released = false
    while (Date.now() < deadline) {
      try {
        const podium = await getPodium(podiumId)
        if (!alive.current) return false
        putIntoList(podium)
        if (!isPodiumBusy(podium)) {
          released = true
          break
        }
      } catch {
        // No answer counts as still busy.
      }
      if (!alive.current) return false
      await wait(podiumReleasePollMs)
    }
    if (!released) {
      toast.error(t('podium.errors.releaseTimeout'))
      return false
    }
    if (phaseAtStart !== 'PREVIEWING') {
      if (await restartPreview()) return true
      toast.error(t('podium.errors.previewFailed'))
      return false
    }
    // The podium is free again: a preview away because of the other recording can come back now.
    if (previewRetry.current.timer !== null) {
      endPreviewRetry()
      void retryPreview()
    }
    return true
  }

  const lifecycle = useRecordingLifecycle({
    selectedPodiumId,
    recordingId,
    isRecording,
    streamName,
    sharedFolderId,
    stopwatchRef,
    restartPreview,
    onTakeoverConfirmed: takeOver,
  })

  const deviceText = (error: PodiumDeviceError) => {
    const stage = error.stage ?? t('podium.errors.deviceReportedUnknownStage')
    return error.message
      ? t('podium.errors.deviceReportedWithDetail', { stage, detail: error.message })
      : t('podium.errors.deviceReported', { stage })
  }

  const resetAfterAlert = () => {
    const { setRecordingId, setIsRecording, setPreviewCredentials } = store()
    setRecordingId(null)
    setIsRecording(false)
    stopwatchRef.current?.reset()
    setPreviewCredentials(null)
    resetToStandby()
    void refresh()
  }

  const onAlert = (watched: WatchdogAlert) => {
    if (watched.kind === 'deviceError') {
      toast.error(deviceText(watched.deviceError))
      // The ended recording will not become a session: nothing is left to wait for.
      if (watched.deviceError.sessionId === lifecycle.processingSessionId) lifecycle.setShowProcessingDialog(false)
      return
    }
    if (watched.kind === 'preempted')
      setAlert({ title: t('podium.watchdog.preemptedTitle'), description: t('podium.watchdog.preempted') })
    else
      setAlert({
        title: t('podium.watchdog.endedTitle'),
        description: watched.deviceError ? deviceText(watched.deviceError) : t('podium.watchdog.ended'),
      })
    resetAfterAlert()
  }

  const watchdog = useRecordingWatchdog({
    podiumId: selectedPodiumId,
    recordingId,
    onAlert,
    onPausedState: lifecycle.followPausedState,
  })

  const refuseResume = () => {
    if (resumeRefusalShown.current) return
    resumeRefusalShown.current = true
    toast.info(t('podium.errors.resumeUnavailable'))
  }

  /** Proceed; also run for `resume`. */
  const proceed = async () => {
    const { selectedPodiumId: podiumId, recordingId: ownRecording } = store()
    if (!podiumId) return
    if (ownRecording) {
      await previewOrSay()
      return
    }
    let podium: Podium
    try {
      podium = await getPodium(podiumId)
    } catch (error) {
      if (!alive.current) return
      log.warn('Failed to check podium state before preview', error)
      toast.error(t('podium.errors.previewFailed'))
      return
    }
    if (!alive.current) return
    putIntoList(podium)
    const own = ownRecordingOn(podium)
    if (isPodiumBusy(podium)) {
      if (!own) {
        lifecycle.setPreemptConfirmOpen(true)
        return
      }
      lifecycle.resumeOwnSession({
        sessionId: own.sessionId,
        startedAt: own.startedAt,
        paused: podium.status === 'paused',
      })
      watchdog.markSeenLive()
      if (own.title) store().setStreamName(own.title)
    }
    await previewOrSay()
  }

  useEffect(() => {
    const resume = search.resume
    if (resumeHandled.current || typeof resume !== 'string' || !isUuid(resume)) return
    if (phase !== 'STANDBY' || recordingId) return
    const podium = podiums.find((entry) => entry.id === resume)
    if (!podium) {
      // A later list may still hold it.
      if (listLoaded) refuseResume()
      return
    }
    if (selectedPodiumId !== podium.id) {
      selectPodium(podium)
      return
    }
    resumeHandled.current = true
    void proceed()
    const kept = search.sharedfolder
    void navigate({
      to: '/instructorpodium',
      search: kept === undefined ? {} : { sharedfolder: kept },
      replace: true,
    })
    // Acted on when one of these changes; proceed reads the store afresh.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [podiums, listLoaded, phase, selectedPodiumId, recordingId, search.resume, search.sharedfolder])

  const changeDevice = async (kind: 'camera' | 'mic', deviceId: string) => {
    const podiumId = store().selectedPodiumId
    if (!podiumId) return
    if (kind === 'camera') setChosenCamera(deviceId)
    else setChosenMicrophone(deviceId)
    try {
      await setPodiumDevices(podiumId, kind === 'camera' ? { camera: deviceId } : { mic: deviceId })
    } catch (error) {
      log.warn(
        kind === 'camera' ? 'Failed to set active camera device' : 'Failed to set active microphone device',
        error,
      )
      toast.error(t('podium.errors.deviceUpdateFailed'))
    }
  }

  const hasRecording = recordingId !== null
  const busy = lifecycle.recordingToggleBusy
  const heading = selectedPodium?.name ?? streamName

  return (
    <div className="flex h-full flex-col gap-4 overflow-y-auto p-4 sm:p-6">
      <PodiumPhaseAnnouncer phase={phase} loadingMessage={loadingMessage} />
      <div hidden={phase !== 'PREVIEWING'}>
        <PodiumControlsBar
          hasRecording={hasRecording}
          isRecording={isRecording}
          busy={busy}
          maxTimeReached={lifecycle.maxTimeReached}
          maxSeconds={podiumMaxRecordingSeconds}
          stopwatchRef={stopwatchRef}
          onTogglePause={() => void lifecycle.handlePauseToggle()}
          onDelete={lifecycle.handleDiscard}
          onMaxTimeReached={lifecycle.handleMaxTimeReached}
        />
      </div>

      {phase === 'STANDBY' && !hasRecording && (
        <div>
          <BackButton label={t('common.back')} onClick={() => void navigate({ to: '/dashboard' })} />
        </div>
      )}

      {phase === 'STANDBY' && (
        <div className="mx-auto w-full max-w-2xl">
          <PodiumStandbyPanel
            podiums={podiums}
            refreshDisabled={refreshing}
            selectedPodiumId={selectedPodiumId}
            selectedPodium={selectedPodium}
            streamName={streamName}
            streamNameLocked={ownSessionTitle !== null}
            onRefresh={() => void refresh()}
            onSelectPodium={selectPodium}
            onStreamNameChange={(name) => store().setStreamName(name)}
            onProceed={() => void proceed()}
          />
        </div>
      )}

      {phase === 'PREPARE_PREVIEW' && (
        <div role="status" aria-live="polite" className="flex flex-1 flex-col items-center justify-center gap-3">
          <Spinner />
          <p className="text-sm text-muted-foreground">{loadingMessage}</p>
        </div>
      )}

      {phase === 'PREVIEWING' && previewCredentials && (
        <section className="mx-auto flex w-full max-w-4xl flex-col gap-4">
          <h1 className="font-display text-2xl font-semibold">{heading}</h1>
          {watchdog.podiumOffline && (
            <div className="flex items-start gap-2 rounded-lg border border-status-warning-border bg-status-warning-subtle p-3 text-sm text-status-warning-foreground">
              <TriangleAlertIcon aria-hidden="true" className="mt-0.5 size-4 shrink-0" />
              <span>{t('podium.watchdog.offline')}</span>
            </div>
          )}
          {!previewPlaying &&
            (previewAway ? (
              <div
                role="status"
                data-testid="podium-preview-away"
                className="flex aspect-video w-full flex-col items-center justify-center gap-2 rounded-xl bg-muted p-6 text-center"
              >
                <VideoOffIcon aria-hidden="true" className="size-8 text-muted-foreground" />
                <p className="text-sm font-medium">
                  {previewAway === 'elsewhere'
                    ? t('podium.preview.recordingElsewhere')
                    : t('podium.errors.previewConnect')}
                </p>
                {previewAway === 'lost' && (
                  <p className="text-sm text-muted-foreground">{t('podium.preview.reconnecting')}</p>
                )}
              </div>
            ) : (
              <div role="status" className="flex flex-col items-center gap-3 py-8">
                <Spinner />
                <p data-testid="podium-preview-status" className="text-sm text-muted-foreground">
                  {previewStatus}
                </p>
              </div>
            ))}
          <div hidden={!previewPlaying} className="flex flex-col gap-4">
            <PodiumLivePreview
              livekitUrl={previewCredentials.livekitUrl}
              viewerToken={previewCredentials.viewerToken}
              connection={previewConnection}
              cameraName={selectedPodium?.name ?? null}
              muted={muted}
              onToggleMute={() => store().toggleMuted()}
              onPlaying={() => {
                endPreviewRetry()
                setPreviewAway(null)
                setPreviewPlaying(true)
                setPreviewStatus('')
              }}
              onEnded={() => {
                log.debug('LiveKit preview ended')
                previewLost()
              }}
              onError={(message) => {
                log.warn('LiveKit preview error', message)
                previewLost()
              }}
            >
              <PodiumDeviceSelectors
                podium={selectedPodium}
                selectedCameraDeviceId={chosenCamera}
                selectedMicrophoneDeviceId={chosenMicrophone}
                disabled={hasRecording}
                onCameraChange={(id) => void changeDevice('camera', id)}
                onMicrophoneChange={(id) => void changeDevice('mic', id)}
              />
            </PodiumLivePreview>
          </div>
          {/* The recording's control never waits for the picture. */}
          <Button
            size="lg"
            variant={hasRecording ? 'destructive' : 'default'}
            disabled={busy}
            onClick={lifecycle.handleToggleRecording}
          >
            {hasRecording ? t('podium.actions.stopRecording') : t('podium.actions.startRecording')}
          </Button>
        </section>
      )}

      <ConfirmDialog
        open={lifecycle.endSessionConfirmOpen}
        onOpenChange={lifecycle.setEndSessionConfirmOpen}
        title={t('podium.confirmations.endSessionTitle')}
        description={t('podium.confirmations.endSession')}
        confirmLabel={t('podium.confirmations.endSessionConfirm')}
        confirmVariant="destructive"
        loading={busy}
        onConfirm={() => void lifecycle.handleConfirmEndSession()}
      />
      <ConfirmDialog
        open={lifecycle.discardConfirmOpen}
        onOpenChange={lifecycle.setDiscardConfirmOpen}
        title={t('podium.confirmations.discardRecordingTitle')}
        description={t('podium.confirmations.discardRecording')}
        confirmLabel={t('podium.confirmations.discardRecordingConfirm')}
        confirmVariant="destructive"
        loading={busy}
        onConfirm={() => void lifecycle.handleConfirmDiscard()}
      />
      <PreemptConfirmDialog
        open={lifecycle.preemptConfirmOpen}
        onOpenChange={lifecycle.setPreemptConfirmOpen}
        podiumName={selectedPodium?.name ?? null}
        recordingStartedAt={selectedPodium?.recordingStartedAt ?? null}
        loading={busy}
        onConfirm={() => void lifecycle.handleConfirmPreempt()}
      />
      <ConfirmDialog
        open={alert !== null}
        onOpenChange={(open) => {
          if (!open) setAlert(null)
        }}
        title={alert?.title ?? ''}
        description={alert?.description ?? ''}
        confirmLabel={t('common.ok')}
        cancelLabel={null}
        onConfirm={() => setAlert(null)}
      />
      <PodiumProcessingDialog
        open={lifecycle.showProcessingDialog}
        onOpenChange={lifecycle.setShowProcessingDialog}
        onGoHome={() => {
          lifecycle.setShowProcessingDialog(false)
          void navigate({ to: '/dashboard' })
        }}
      />
    </div>
  )
}
