import { useRef, useState, type RefObject } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import {
  discardPodiumRecording,
  pausePodiumRecording,
  resumePodiumRecording,
  startPodiumRecording,
  stopPodiumRecording,
} from '../api/podiumApi'
import type { InstructorStopwatchHandle } from '../components/InstructorStopwatch'
import { answeredWith, isPodiumPermissionDenied } from '../lib/podiumErrors'
import { useInstructorStore } from '../store/InstructorStore'
import { usePodiumSessionArrival } from './usePodiumSessionArrival'

const log = createLogger('useRecordingLifecycle')

export const podiumMaxRecordingSeconds = 10_800

export interface RecordingLifecycleInput {
  selectedPodiumId: string | null
  recordingId: string | null
  isRecording: boolean
  streamName: string
  sharedFolderId: string | null
  stopwatchRef: RefObject<InstructorStopwatchHandle | null>
  restartPreview: () => Promise<boolean>
  onTakeoverConfirmed: () => Promise<boolean>
}

export interface OwnSession {
  sessionId: string
  startedAt: string | null | undefined
  paused: boolean
}

/** The elapsed milliseconds as hours, minutes and seconds of two digits each (10,800,000 → 03:00:00). */
export function formatLimitTime(elapsedMs: number): string {
  return new Date(elapsedMs).toISOString().slice(11, 19)
}

/**
 * The podium's recording as the page steers it: start, pause and resume, end, delete and
 * take-over, one at a time (the busy flag holds every control while a call is out), the
 * stopwatch kept in step, the time limit, and the confirmations. The processing dialog of an
 * ended recording stays until that recording is a session with its upload stored.
 */
export function useRecordingLifecycle(input: RecordingLifecycleInput) {
  const { t } = useTranslation()
  const [recordingToggleBusy, setBusy] = useState(false)
  const [maxTimeReached, setMaxTimeReached] = useState(false)
  const [endSessionConfirmOpen, setEndSessionConfirmOpen] = useState(false)
  const [discardConfirmOpen, setDiscardConfirmOpen] = useState(false)
  const [preemptConfirmOpen, setPreemptConfirmOpen] = useState(false)
  const [showProcessingDialog, setShowProcessingDialog] = useState(false)
  const [processingSessionId, setProcessingSessionId] = useState<string | null>(null)
  usePodiumSessionArrival(showProcessingDialog ? processingSessionId : null, () => setShowProcessingDialog(false))
  // Read by calls that outlive the render they started in; the flag is set before any render.
  const busy = useRef(false)
  // When the last command of the page settled (epoch ms): a look at the podium asked for before it is stale.
  const settledAt = useRef(0)
  const latest = useRef(input)
  latest.current = input
  const limitReached = useRef(false)
  const markLimit = (reached: boolean) => {
    limitReached.current = reached
    setMaxTimeReached(reached)
  }
  const { setRecordingId, setIsRecording } = useInstructorStore.getState()

  const exclusive = async (work: () => Promise<void>) => {
    if (busy.current) return
    busy.current = true
    setBusy(true)
    try {
      await work()
    } finally {
      busy.current = false
      settledAt.current = Date.now()
      setBusy(false)
    }
  }

  const clearRecording = () => {
    setRecordingId(null)
    setIsRecording(false)
    markLimit(false)
    latest.current.stopwatchRef.current?.reset()
  }

  const start = () =>
    exclusive(async () => {
      const { selectedPodiumId, streamName, sharedFolderId, stopwatchRef } = latest.current
      if (!selectedPodiumId) return
      try {
        const sessionId = await startPodiumRecording({
          podiumId: selectedPodiumId,
          title: streamName,
          folderId: sharedFolderId,
        })
        setRecordingId(sessionId)
        setIsRecording(true)
        markLimit(false)
        stopwatchRef.current?.start()
      } catch (error) {
        if (isPodiumPermissionDenied(error)) toast.error(t('podium.errors.devicePermission'))
        else if (answeredWith(error, 409)) setPreemptConfirmOpen(true)
        else {
          log.warn('Failed to start podium recording', error)
          toast.error(t('podium.errors.recordingStartFailed'))
        }
      }
    })

  const togglePause = async () => {
    const { selectedPodiumId, recordingId, isRecording, stopwatchRef } = latest.current
    if (!selectedPodiumId || !recordingId || busy.current) return
    if (!isRecording && limitReached.current) {
      toast.error(t('podium.errors.maxTimeReachedResumeBlocked'))
      return
    }
    await exclusive(async () => {
      try {
        if (isRecording) {
          await pausePodiumRecording(recordingId, selectedPodiumId)
          setIsRecording(false)
          stopwatchRef.current?.stop()
        } else {
          await resumePodiumRecording(recordingId, selectedPodiumId)
          setIsRecording(true)
          stopwatchRef.current?.start()
        }
      } catch (error) {
        log.warn('Failed to toggle pause', error)
        toast.error(t('podium.errors.recordingPauseFailed'))
      }
    })
  }

  return {
    recordingToggleBusy,
    maxTimeReached,
    endSessionConfirmOpen,
    discardConfirmOpen,
    preemptConfirmOpen,
    showProcessingDialog,
    processingSessionId,
    setEndSessionConfirmOpen,
    setDiscardConfirmOpen,
    setPreemptConfirmOpen,
    setShowProcessingDialog,

    /** A pause or resume made elsewhere (another window, the dashboard) is followed here. */
    followPausedState(paused: boolean, askedAt: number) {
      const { recordingId, isRecording } = useInstructorStore.getState()
      if (!recordingId || busy.current || askedAt <= settledAt.current || paused !== isRecording) return
      setIsRecording(!paused)
      if (paused) latest.current.stopwatchRef.current?.stop()
      else latest.current.stopwatchRef.current?.start()
    },

    resumeOwnSession({ sessionId, startedAt, paused }: OwnSession) {
      setRecordingId(sessionId)
      setIsRecording(!paused)
      markLimit(false)
      const started = startedAt ? Date.parse(startedAt) : Number.NaN
      const elapsed = Number.isNaN(started) ? 0 : Math.max(0, Date.now() - started)
      latest.current.stopwatchRef.current?.restore(elapsed, !paused)
    },

    handleToggleRecording() {
      if (busy.current) return
      if (latest.current.recordingId) setEndSessionConfirmOpen(true)
      else void start()
    },

    handleConfirmEndSession: () =>
      exclusive(async () => {
        const { selectedPodiumId, recordingId } = latest.current
        if (!selectedPodiumId || !recordingId) return
        let stopped = false
        try {
          await stopPodiumRecording(recordingId, selectedPodiumId)
          clearRecording()
          stopped = true
        } catch (error) {
          log.warn('Failed to end session', error)
          toast.error(t('podium.errors.recordingStopFailed'))
        }
        setEndSessionConfirmOpen(false)
        if (stopped) {
          setProcessingSessionId(recordingId)
          setShowProcessingDialog(true)
        }
      }),

    handlePauseToggle: togglePause,

    handleDiscard() {
      const { selectedPodiumId, recordingId } = latest.current
      if (selectedPodiumId && recordingId) setDiscardConfirmOpen(true)
    },

    handleConfirmDiscard: () =>
      exclusive(async () => {
        const { selectedPodiumId, recordingId, restartPreview } = latest.current
        if (!selectedPodiumId || !recordingId) return
        try {
          await discardPodiumRecording(recordingId, selectedPodiumId)
        } catch (error) {
          log.warn('Failed to discard recording', error)
          toast.error(t('podium.errors.recordingDiscardFailed'))
          return
        }
        clearRecording()
        setDiscardConfirmOpen(false)
        if (!(await restartPreview())) toast.error(t('podium.errors.discardRestartFailed'))
      }),

    handleConfirmPreempt: () =>
      exclusive(async () => {
        if (await latest.current.onTakeoverConfirmed()) setPreemptConfirmOpen(false)
      }),

    handleMaxTimeReached(elapsedMs: number) {
      toast.error(t('podium.errors.maxTimeReached', { time: formatLimitTime(elapsedMs) }))
      markLimit(true)
      if (latest.current.isRecording) void togglePause()
    },
  }
}
