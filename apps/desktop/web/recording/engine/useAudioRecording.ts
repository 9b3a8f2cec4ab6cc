import { useHotkey } from '@tanstack/react-hotkeys'
import { useCallback, useEffect, useRef, useState } from 'react'
import type { AudioInputDevice } from '../devices/chooseInputDevice'
import { getRecordingHandoff, stopRecordingTimer, updateRecordingHandoff } from '../handoff/recordingHandoff'
import { startChunkRecorder } from '../recorder/startChunkRecorder'
import { createRecorderEngine, engineOf, type HaltReason, type RecorderEngine } from './recorderEngine'
import type {
  RecordingChunkCallback,
  RecordingResult,
  RecordingState,
  RecordingStateCallback,
  RecoveredRecording,
} from './recordingTypes'
import { useEngineSnapshot } from './useEngineSnapshot'
import { useMicrophone, type HeldMicrophone } from './useMicrophone'

export interface AudioRecordingOptions {
  recoveredSession?: RecoveredRecording
  onRecordingChunkAvailable?: RecordingChunkCallback
  onRecordingStateChange?: RecordingStateCallback
  /** The recording stopped before it was finished (the microphone went, a chunk could not be kept, the encoder failed). */
  onRecordingHalted?: (reason: HaltReason, error: Error | null) => void
  /** Start was pressed and no recorder could be started. */
  onStartFailed?: () => void
}

export interface AudioRecording {
  /** The one engine of this recording, for its events (the limit, a halt). */
  engine: RecorderEngine
  recordingState: RecordingState
  elapsedSeconds: number
  isActive: boolean
  devices: AudioInputDevice[]
  selectedDeviceId: string
  analyserNode: AnalyserNode | null
  hasBackgroundRecording: boolean
  /** Why the recording stopped by itself: it can be saved or discarded, not resumed. */
  halted: HaltReason | null
  syncTitle: (title: string) => void
  handleToggleRecording: () => void
  handleDeviceChange: (deviceId: string) => void
  handleDiscard: () => Promise<void>
  finaliseRecording: () => Promise<RecordingResult>
  cleanup: () => void
}

interface Setup {
  engine: RecorderEngine
  /** The microphone of a parked recording this page takes over. */
  held?: HeldMicrophone
  takenOver: boolean
}

/**
 * The microphone recording of the record page: the engine that records (taken over from a
 * parked recording, or made for this page), the microphone and its meter, Space to start,
 * pause and resume, and parking on unmount so a recording goes on while another page shows.
 */
export function useAudioRecording(options: AudioRecordingOptions = {}): AudioRecording {
  const optionsRef = useRef(options)
  optionsRef.current = options
  const [setup] = useState<Setup>(() => {
    const handoff = getRecordingHandoff()
    const parked = handoff.mediaRecorder ? engineOf(handoff.mediaRecorder) : undefined
    if (parked) {
      return { engine: parked, held: { stream: handoff.audioStream, context: handoff.audioContext }, takenOver: true }
    }
    // The reports go to the page that started the recording, wherever the recording is by then.
    const engine = createRecorderEngine({
      ...(options.recoveredSession ? { recovered: options.recoveredSession } : {}),
      reports: {
        onChunk: (...chunk) => optionsRef.current.onRecordingChunkAvailable?.(...chunk),
        onStateChange: (...report) => optionsRef.current.onRecordingStateChange?.(...report),
        onHalted: (reason, error) => optionsRef.current.onRecordingHalted?.(reason, error),
      },
    })
    return { engine, takenOver: false }
  })
  const { engine } = setup
  const snapshot = useEngineSnapshot(engine)
  const microphone = useMicrophone(setup.held)
  const microphoneRef = useRef(microphone)
  microphoneRef.current = microphone
  const mountedRef = useRef(false)
  const recovered = options.recoveredSession !== undefined

  const startRecording = useCallback(async () => {
    let track: MediaStreamTrack | undefined
    const outcome = await engine.start(async (onChunk) => {
      const stream = await microphoneRef.current.ready()
      // No microphone could be opened: the user is told rather than left pressing Start.
      if (!stream) throw new Error('No microphone is open')
      track = stream.getAudioTracks()[0]
      return startChunkRecorder({ stream, onChunk })
    })
    if (outcome === 'failed') optionsRef.current.onStartFailed?.()
    if (outcome !== 'started') return
    // Started while the page went away: nothing may record without it.
    if (!mountedRef.current) return void engine.discard()
    if (track) engine.haltWhenEnded(track, 'microphone-lost')
  }, [engine])

  const handleToggleRecording = useCallback(() => {
    if (recovered) return
    if (engine.snapshot().state === 'idle') void startRecording()
    else engine.toggle()
  }, [engine, recovered, startRecording])

  const handleDeviceChange = useCallback(
    // A running recording keeps its microphone.
    (deviceId: string) => microphoneRef.current.select(deviceId, engine.snapshot().state === 'idle'),
    [engine],
  )

  const cleanup = useCallback(() => {
    engine.reset()
    microphoneRef.current.release()
  }, [engine])

  const handleDiscard = useCallback(async () => {
    await engine.discard()
    microphoneRef.current.release()
  }, [engine])

  // Mount: take the parked recording out of the hand-off and tell the page where it stands.
  // Unmount: park a running or paused recording with its microphone, or let everything go.
  useEffect(() => {
    mountedRef.current = true
    if (setup.takenOver && getRecordingHandoff().mediaRecorder === engine.recorder) {
      stopRecordingTimer()
      updateRecordingHandoff({
        mediaRecorder: null,
        audioStream: null,
        audioContext: null,
        analyserNode: null,
        chunks: [],
      })
    }
    const now = engine.snapshot()
    optionsRef.current.onRecordingStateChange?.(now.state, now.elapsedSeconds, engine.title())
    return () => {
      mountedRef.current = false
      const { state } = engine.snapshot()
      const recorder = engine.recorder
      if (recorder && state !== 'idle') {
        const held = microphoneRef.current.handOver()
        updateRecordingHandoff({
          mediaRecorder: recorder,
          audioStream: held.stream,
          audioContext: held.context,
          analyserNode: null,
          chunks: engine.chunks,
          mimeType: recorder.mimeType,
        })
        optionsRef.current.onRecordingStateChange?.(state, engine.snapshot().elapsedSeconds, engine.title())
      } else {
        microphoneRef.current.release()
        optionsRef.current.onRecordingStateChange?.('idle', 0, '')
      }
    }
  }, [engine, setup.takenOver])

  // Space with nothing focused (the key lands on the body) starts, pauses and resumes, the
  // tour's practice recording too, so it stays on while the tour runs.
  useHotkey(
    'Space',
    (event) => {
      if (event.target !== document.body) return
      event.preventDefault()
      handleToggleRecording()
    },
    { enabled: true, preventDefault: false, stopPropagation: false },
  )

  return {
    engine,
    recordingState: snapshot.state,
    elapsedSeconds: snapshot.elapsedSeconds,
    isActive: snapshot.state !== 'idle',
    devices: microphone.devices,
    selectedDeviceId: microphone.selectedDeviceId,
    analyserNode: microphone.analyserNode,
    hasBackgroundRecording: setup.takenOver,
    halted: snapshot.halted,
    syncTitle: engine.setTitle,
    handleToggleRecording,
    handleDeviceChange,
    handleDiscard,
    finaliseRecording: engine.finalise,
    cleanup,
  }
}
