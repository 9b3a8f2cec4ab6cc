import { useBlocker, useNavigate } from '@tanstack/react-router'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { getLiveCaptioningToken, useAuthStore } from '../../core/auth'
import { buildConfig } from '../../core/config'
import type { NoteTakerInfo } from '../../core/records'
import { useLiveCaptioning, type CaptionBlock } from '../../captions'
import { requestRoomToken } from '../api/roomTokens'
import type { CaptionEditorHandle } from '../editor/CaptionEditor'
import type { CaptionSessionInfo } from '../chat/SessionInfoLine'
import {
  RecorderStartError,
  useCaptionerRecorder,
  type CaptionerRecorderEvents,
  type CaptionerRecording,
} from '../recorder/useCaptionerRecorder'
import { deleteAbandonedTake } from '../recorder/captionerRecovery'
import { guestLink } from '../room/guestLink'
import { captionRoomName, chatRegistryMap, guestRegistryMap, sessionMetaMap } from '../room/roomLayout'
import { transcriptHasText } from '../room/transcriptText'
import { useCaptionRoom } from '../room/useCaptionRoom'
import { useChatDocuments } from '../room/useChatDocuments'
import { useDocumentValue } from '../room/useDocumentValue'
import { useTranscriptDownloads } from '../chat/useTranscriptDownloads'
import { retryCaptionerUpload, submissionTitle, submitCaptionerRecording } from './captionerSubmission'

export type CaptionState = 'idle' | 'running' | 'paused'

export const languageCodeKey = 'qv-captioner-language-code'

/** How long the end of a session waits for its last lines to reach the room before the upload. */
const roomFlushTimeoutMs = 5_000

function storedLanguage(): string {
  try {
    return localStorage.getItem(languageCodeKey) ?? ''
  } catch {
    return ''
  }
}

export function toSessionInfo(info: NoteTakerInfo): CaptionSessionInfo {
  return {
    startTime: info.start_time,
    endTime: info.end_time,
    tz: info.tz,
    courseCode: info.courseCode,
    courseName: info.courseName,
    college: info.college,
  }
}

function isNotFoundError(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { name?: unknown }).name === 'NotFoundError'
}

/** What a start that failed says: the microphone missing, refused, or the recorder itself. */
function startFailureKey(error: unknown) {
  if (error instanceof RecorderStartError) return 'toast.recordingStartFailed'
  return isNotFoundError(error) ? 'toast.micNotFound' : 'toast.micPermissionDenied'
}

/** What the page says when the recording stopped by itself; it waits, paused, to be submitted. */
const haltKey = {
  'microphone-lost': 'captioner.recordingMicrophoneLost',
  'recorder-stopped': 'captioner.recordingStoppedByItself',
  'chunk-not-kept': 'captioner.recordingStoppedByItself',
  'sharing-ended': 'captioner.recordingStoppedByItself',
} as const
type StopMessage = (typeof haltKey)[keyof typeof haltKey] | 'captioner.recordingLimitReached'

/** Every guest with a chat the captioner may see: those in the room and those who wrote. */
function chatGuestIds(ydoc: import('yjs').Doc): string[] {
  const ids = new Set<string>([...ydoc.getMap(guestRegistryMap).keys(), ...ydoc.getMap(chatRegistryMap).keys()])
  return [...ids].sort()
}

const sameIds = (a: string[], b: string[]) => a.length === b.length && a.every((id, i) => id === b[i])

/**
 * Everything of a live session that outlives the screen, once the server has confirmed the
 * assignment: the caption room and the guests' chats, the recorder, live captioning and the lines it
 * commits, the end-of-session submission and the leave guard.
 */
export function useCaptionerSession(sessionId: string, info: NoteTakerInfo) {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const editorRef = useRef<CaptionEditorHandle | null>(null)
  const [captionState, setCaptionStateValue] = useState<CaptionState>('idle')
  const stateRef = useRef<CaptionState>('idle')
  const setCaptionState = useCallback((next: CaptionState) => {
    stateRef.current = next
    setCaptionStateValue(next)
  }, [])
  const [showEndModal, setShowEndModal] = useState(false)
  const [isSubmitting, setIsSubmitting] = useState(false)
  const submittingRef = useRef(false)
  const [uploadError, setUploadError] = useState(false)
  const [uploadProgress, setUploadProgress] = useState({ current: 0, total: 0 })
  const pendingRecoveryId = useRef<string | null>(null)
  // A start or resume under way: one at a time, and a submission makes it stale.
  const [starting, setStarting] = useState(false)
  const startingRef = useRef(false)
  const attemptRef = useRef(0)
  const lastRecording = useRef<CaptionerRecording | null>(null)
  const queue = useRef<string[]>([])
  const [languageCode, setLanguageCode] = useState(storedLanguage)
  // The id the captioner's chat messages go under, as its tokens carry it.
  const captionerId = useAuthStore((state) => state.user?.id ?? '')
  const title = submissionTitle(info.name)
  const titleRef = useRef(title)
  titleRef.current = title

  const room = useCaptionRoom({
    serverUrl: buildConfig.collabServerUrl,
    sessionId,
    role: 'captioner',
    token: async () => (await requestRoomToken(captionRoomName(sessionId))).token,
  })
  const { ydoc } = room
  const guestIds = useDocumentValue(ydoc, () => chatGuestIds(ydoc), sameIds)
  const chats = useChatDocuments({
    serverUrl: buildConfig.collabServerUrl,
    sessionId,
    guestIds,
    tokenFor: async (name) => (await requestRoomToken(name)).token,
  })
  const hasExistingContent = useDocumentValue(ydoc, () => transcriptHasText(ydoc))

  const writePartial = useCallback(
    (text: string) => {
      const meta = ydoc.getMap(sessionMetaMap)
      if (meta.get('partial') !== text) meta.set('partial', text)
    },
    [ydoc],
  )

  const flushQueue = useCallback(() => {
    const editor = editorRef.current
    if (!editor) return false
    for (const line of queue.current.splice(0)) editor.appendText(line)
    return true
  }, [])

  const onCommit = useCallback(
    (block: CaptionBlock) => {
      if (!flushQueue()) {
        queue.current.push(block.text)
        return
      }
      editorRef.current?.appendText(block.text)
      writePartial('')
    },
    [flushQueue, writePartial],
  )

  const live = useLiveCaptioning('recording', '', getLiveCaptioningToken, onCommit, languageCode)
  const liveRef = useRef(live)
  liveRef.current = live
  const captionPartial = live.liveCaptionActive ? live.captionPartial : ''
  const stopHere = useRef<(message: StopMessage) => void>(() => {})
  const recorderEvents: CaptionerRecorderEvents = {
    onHalted: (reason) => stopHere.current(haltKey[reason]),
    onLimit: (limit) => {
      if (limit === 'warning') toast.warning(t('toast.recordingFiveMinutesRemaining'))
      else stopHere.current('captioner.recordingLimitReached')
    },
    onCacheFailed: () => toast.warning(t('captioner.recordingNotCached')),
  }
  const recorder = useCaptionerRecorder(sessionId, () => titleRef.current, recorderEvents)

  useEffect(() => {
    writePartial(live.liveCaptionActive ? live.captionPartial : '')
  }, [live.captionPartial, live.liveCaptionActive, writePartial])

  const endLiveCaptioning = useCallback(() => {
    const current = liveRef.current
    if (current.liveCaptionActive || current.liveCaptionConnecting) void current.toggleLiveCaption()
  }, [])

  /** The line still being recognised stays in the transcript as a line of its own. */
  const keepPartial = useCallback(() => {
    const partial = liveRef.current.liveCaptionActive ? liveRef.current.captionPartial : ''
    if (partial && editorRef.current) editorRef.current.appendText(partial)
    writePartial('')
  }, [writePartial])

  /** Runs a start or a resume alone; the attempt's number tells it whether a submission came since. */
  const oneAtATime = useCallback(async (run: (attempt: number) => Promise<void>) => {
    if (startingRef.current) return
    startingRef.current = true
    setStarting(true)
    try {
      await run(attemptRef.current)
    } finally {
      startingRef.current = false
      setStarting(false)
    }
  }, [])

  const onStart = useCallback(
    () =>
      oneAtATime(async (attempt) => {
        if (stateRef.current !== 'idle') return
        try {
          await recorder.start()
        } catch (error) {
          toast.error(t(startFailureKey(error)))
          return
        }
        const started = await liveRef.current.toggleLiveCaption()
        // A submission since owns the recorder and has ended live captioning.
        if (attempt !== attemptRef.current) return
        if (!started) {
          // Nothing was captioned: the moment of audio taken while trying goes with the attempt.
          const take = await recorder.stop()
          if (take) await deleteAbandonedTake(take.recoveryId)
          return
        }
        setCaptionState('running')
      }),
    [oneAtATime, recorder, t, setCaptionState],
  )

  const onPause = useCallback(() => {
    keepPartial()
    endLiveCaptioning()
    recorder.pause()
    setCaptionState('paused')
  }, [keepPartial, endLiveCaptioning, recorder, setCaptionState])

  const onResume = useCallback(
    () =>
      oneAtATime(async (attempt) => {
        if (stateRef.current !== 'paused' || !recorder.canResume) return
        recorder.resume()
        const started = await liveRef.current.toggleLiveCaption()
        // A submission since has ended the session: nothing here may start it again.
        if (attempt !== attemptRef.current) return
        if (started) setCaptionState('running')
        else recorder.pause()
      }),
    [oneAtATime, recorder, setCaptionState],
  )

  const onEnd = useCallback(() => {
    writePartial('')
    setShowEndModal(true)
  }, [writePartial])

  // Live captioning that ends by itself (the service failed or closed; its toast said so)
  // pauses the session: the audio so far is kept, to resume or to submit.
  useEffect(() => {
    if (captionState !== 'running' || live.liveCaptionActive || live.liveCaptionConnecting) return
    if (submittingRef.current) return
    recorder.pause()
    setCaptionState('paused')
  }, [captionState, live.liveCaptionActive, live.liveCaptionConnecting, recorder, setCaptionState])

  // A recording that stopped by itself or reached its limit pauses the session, with its toast:
  // what was recorded is kept for the submission, and it cannot be resumed.
  stopHere.current = (message: StopMessage) => {
    if (submittingRef.current || stateRef.current === 'idle') return
    toast.error(t(message))
    if (stateRef.current === 'running') {
      keepPartial()
      endLiveCaptioning()
    }
    setCaptionState('paused')
  }

  const finish = useCallback(() => {
    submittingRef.current = false
    void navigate({ to: '/notetaker-dashboard' })
  }, [navigate])

  const fail = useCallback((message: string, error: unknown) => {
    console.error(message, error)
    submittingRef.current = false
    setIsSubmitting(false)
    setUploadError(true)
  }, [])

  const onSubmitSession = useCallback(async () => {
    submittingRef.current = true
    // Every start or resume under way is over from here.
    attemptRef.current += 1
    setIsSubmitting(true)
    setUploadError(false)
    ydoc.getMap(sessionMetaMap).set('sessionEnded', 'true')
    flushQueue()
    if (stateRef.current === 'running') keepPartial()
    endLiveCaptioning()
    const recording = await recorder.stop()
    setCaptionState('idle')
    setShowEndModal(false)
    try {
      // The end flag and the last lines reach the room before the session exists (which
      // ends the guests' access).
      await room.connection?.flushed(roomFlushTimeoutMs)
      if (recording && recording.audioBlob.size > 0) {
        lastRecording.current = recording
        await submitCaptionerRecording({
          sessionId,
          title: titleRef.current,
          recording,
          onProgress: (current, total) => setUploadProgress({ current, total }),
          onCached: (recoveryId) => (pendingRecoveryId.current = recoveryId),
        })
        pendingRecoveryId.current = null
        lastRecording.current = null
      }
      finish()
    } catch (error) {
      fail('[captioner] Submit failed:', error)
    }
  }, [
    ydoc,
    flushQueue,
    keepPartial,
    endLiveCaptioning,
    recorder,
    setCaptionState,
    room.connection,
    sessionId,
    finish,
    fail,
  ])

  const onRetryUpload = useCallback(async () => {
    const recoveryId = pendingRecoveryId.current
    if (!recoveryId) return
    submittingRef.current = true
    setIsSubmitting(true)
    setUploadError(false)
    try {
      await retryCaptionerUpload({
        sessionId,
        recoveryId,
        fallbackTitle: titleRef.current,
        inMemory: lastRecording.current,
        onProgress: (current, total) => setUploadProgress({ current, total }),
      })
      pendingRecoveryId.current = null
      lastRecording.current = null
      finish()
    } catch (error) {
      fail('[captioner] Retry upload failed:', error)
    }
  }, [sessionId, finish, fail])

  const insertCaptionerTag = useCallback((tag: string) => {
    if (stateRef.current === 'running') editorRef.current?.appendText(tag)
  }, [])

  const onLanguageChange = useCallback((code: string) => {
    setLanguageCode(code)
    try {
      localStorage.setItem(languageCodeKey, code)
    } catch {
      // Kept for this visit only.
    }
  }, [])

  const blocker = useBlocker({
    shouldBlockFn: () => stateRef.current !== 'idle',
    withResolver: true,
    enableBeforeUnload: () => stateRef.current !== 'idle',
  })

  const downloads = useTranscriptDownloads(editorRef, sessionId)
  const sessionInfo = useMemo(() => toSessionInfo(info), [info])
  const endTime = info.end_time ? Date.parse(info.end_time) : NaN

  return {
    sessionTitle: info.name.trim() === '' ? undefined : info.name,
    sessionInfo,
    guestUrl: guestLink(sessionId),
    ydoc,
    chats,
    captionerId,
    editorRef,
    captionPartial,
    captionState,
    // A start or resume under way shows as connecting, so it cannot be pressed twice.
    liveCaptionConnecting: live.liveCaptionConnecting || starting,
    canResume: recorder.canResume,
    isConnected: room.isConnected,
    showEndModal,
    isSubmitting,
    uploadError,
    uploadProgress,
    isSessionActive: captionState !== 'idle',
    analyserNode: recorder.analyserNode,
    onStart: () => void onStart(),
    onPause,
    onResume: () => void onResume(),
    onEnd,
    onCloseModal: () => setShowEndModal(false),
    showNavBlocker: blocker.status === 'blocked',
    onNavProceed: () => blocker.proceed?.(),
    onNavCancel: () => blocker.reset?.(),
    onSubmitSession: () => void onSubmitSession(),
    onRetryUpload: () => void onRetryUpload(),
    onDownloadPdf: downloads.onDownloadPdf,
    onDownloadDocx: downloads.onDownloadDocx,
    insertCaptionerTag,
    languageCode,
    onLanguageChange,
    isSessionExpired: Number.isFinite(endTime) && Date.now() > endTime,
    hasExistingContent,
  }
}

export type CaptionerWorkspaceProps = ReturnType<typeof useCaptionerSession>
