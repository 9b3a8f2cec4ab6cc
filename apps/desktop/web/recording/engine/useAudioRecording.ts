import { useHotkey } from '@tanstack/react-hotkeys'
import { useCallback, useEffect, useRef, useState } from 'react'
import { createLogger } from '../../core/logger'
import type { AudioInputDevice } from '../devices/chooseInputDevice'
import { chooseInputDevice } from '../devices/chooseInputDevice'
import { getPreferredInputDeviceId, setPreferredInputDeviceId } from '../devices/preferredInputDevice'
import { getRecordingHandoff, stopRecordingTimer, updateRecordingHandoff } from '../handoff/recordingHandoff'
import type { ChunkRecorder } from '../recorder/chunkRecorder'
import { startChunkRecorder } from '../recorder/startChunkRecorder'
import { buildLevelGraph, type LevelGraph } from './levelGraph'
import { listMicrophones, openMicrophone, stopTracks } from './microphone'
import { recordingChunkHandler } from './recordingChunkHandler'
import { attachTitle, titleOf, type TitleBox } from './recordingTitles'
import type {
  RecordingChunkCallback,
  RecordingResult,
  RecordingState,
  RecordingStateCallback,
  RecoveredRecording,
} from './recordingTypes'

const log = createLogger('useAudioRecording')

export interface AudioRecordingOptions {
  recoveredSession?: RecoveredRecording
  getBackgroundElapsedSeconds?: () => number | undefined
  onRecordingChunkAvailable?: RecordingChunkCallback
  onRecordingStateChange?: RecordingStateCallback
  /** The recorder stopped by itself (a chunk could not be kept, or the encoder failed). */
  onRecordingHalted?: (error: Error) => void
}

export interface AudioRecording {
  recordingState: RecordingState
  elapsedSeconds: number
  isActive: boolean
  devices: AudioInputDevice[]
  selectedDeviceId: string
  analyserNode: AnalyserNode | null
  hasBackgroundRecording: boolean
  /** The recorder stopped by itself: what was recorded can be saved or discarded, not resumed. */
  halted: boolean
  syncTitle: (title: string) => void
  handleToggleRecording: () => void
  handleDeviceChange: (deviceId: string) => void
  handleDiscard: () => Promise<void>
  finaliseRecording: () => Promise<RecordingResult>
  cleanup: () => void
  startAudioStream: (deviceId: string) => Promise<void>
}

function initialState(options: AudioRecordingOptions): { state: RecordingState; elapsedSeconds: number } {
  const parked = getRecordingHandoff().mediaRecorder
  if (parked) {
    return {
      state: parked.state === 'recording' ? 'recording' : 'paused',
      elapsedSeconds: options.getBackgroundElapsedSeconds?.() ?? 0,
    }
  }
  if (options.recoveredSession) return { state: 'paused', elapsedSeconds: options.recoveredSession.durationSeconds }
  return { state: 'idle', elapsedSeconds: 0 }
}

/**
 * The microphone recording of the record page: the stream and its level graph, the
 * recorder and its chunks, the elapsed time, Space to start, pause and resume, and the
 * hand-off that lets a recording go on while another page is shown.
 */
export function useAudioRecording(options: AudioRecordingOptions = {}): AudioRecording {
  const optionsRef = useRef(options)
  optionsRef.current = options
  const [initial] = useState(() => initialState(options))
  const [recordingState, setRecordingState] = useState<RecordingState>(initial.state)
  const [elapsedSeconds, setElapsedSeconds] = useState(initial.elapsedSeconds)
  const [devices, setDevices] = useState<AudioInputDevice[]>([])
  const [selectedDeviceId, setSelectedDeviceId] = useState('')
  const [analyserNode, setAnalyserNode] = useState<AnalyserNode | null>(null)
  const [halted, setHalted] = useState(false)

  const stateRef = useRef(initial.state)
  const elapsedRef = useRef(initial.elapsedSeconds)
  const titleRef = useRef('')
  const recorderRef = useRef<ChunkRecorder | null>(null)
  const titleBoxRef = useRef<TitleBox | null>(null)
  const stopWatchingRef = useRef<(() => void) | null>(null)
  const chunksRef = useRef<Blob[]>(options.recoveredSession ? [options.recoveredSession.blob] : [])
  const streamRef = useRef<MediaStream | null>(null)
  const graphRef = useRef<LevelGraph | null>(null)
  const contextRef = useRef<AudioContext | null>(null)
  const timerRef = useRef<ReturnType<typeof setInterval> | null>(null)
  const streamGeneration = useRef(0)
  const mountedRef = useRef(false)
  const startingRef = useRef(false)
  const finalisingRef = useRef(false)
  // The microphone being opened: a press of Start meanwhile waits for it instead of doing nothing.
  const openingRef = useRef<Promise<void> | null>(null)

  const enter = useCallback((state: RecordingState) => {
    stateRef.current = state
    setRecordingState(state)
  }, [])
  const setElapsed = useCallback((seconds: number) => {
    elapsedRef.current = seconds
    setElapsedSeconds(seconds)
  }, [])

  const stopElapsedTimer = useCallback(() => {
    if (timerRef.current !== null) clearInterval(timerRef.current)
    timerRef.current = null
  }, [])
  const startElapsedTimer = useCallback(() => {
    stopElapsedTimer()
    timerRef.current = setInterval(() => setElapsed(elapsedRef.current + 1), 1000)
  }, [setElapsed, stopElapsedTimer])

  const releaseMicrophone = useCallback(() => {
    streamGeneration.current += 1
    stopTracks(streamRef.current)
    streamRef.current = null
    graphRef.current?.disconnect()
    graphRef.current = null
    const context = contextRef.current
    contextRef.current = null
    if (context && context.state !== 'closed') void context.close().catch(() => {})
    setAnalyserNode(null)
  }, [])

  const attachGraph = useCallback((stream: MediaStream, context?: AudioContext) => {
    const graph = buildLevelGraph(stream, context)
    graphRef.current = graph
    contextRef.current = graph.context
    setAnalyserNode(graph.analyser)
  }, [])

  const startAudioStream = useCallback(
    async (deviceId: string) => {
      releaseMicrophone()
      const generation = streamGeneration.current
      const opening = (async () => {
        try {
          const stream = await openMicrophone(deviceId)
          if (generation !== streamGeneration.current) {
            stopTracks(stream)
            return
          }
          streamRef.current = stream
          attachGraph(stream)
        } catch (error) {
          log.warn('Failed to access microphone', error)
        }
      })()
      openingRef.current = opening
      await opening
    },
    [attachGraph, releaseMicrophone],
  )

  // Follows the recorder this engine holds: one that stops by itself leaves a paused recording.
  const watchRecorder = useCallback(
    (recorder: ChunkRecorder) => {
      stopWatchingRef.current?.()
      stopWatchingRef.current = recorder.onStateChange((state) => {
        if (state !== 'inactive' || finalisingRef.current || recorderRef.current !== recorder) return
        stopElapsedTimer()
        setHalted(true)
        if (stateRef.current === 'recording') enter('paused')
      })
    },
    [enter, stopElapsedTimer],
  )

  const startRecording = useCallback(async () => {
    if (startingRef.current) return
    startingRef.current = true
    if (!streamRef.current && openingRef.current) await openingRef.current
    const stream = streamRef.current
    if (!stream || stateRef.current !== 'idle') {
      startingRef.current = false
      return
    }
    const chunks: Blob[] = []
    const titleBox: TitleBox = { current: titleRef.current }
    const report = optionsRef.current.onRecordingChunkAvailable
    const onHalted = optionsRef.current.onRecordingHalted
    let recorder: ChunkRecorder | null = null
    try {
      recorder = await startChunkRecorder({
        stream,
        onChunk: recordingChunkHandler(chunks, titleBox, () => recorder?.mimeType ?? 'audio/webm', report),
      })
    } catch (error) {
      log.warn('Failed to start recording', error)
      return
    } finally {
      startingRef.current = false
    }
    const started = recorder
    // Reported to the page that started the recording, wherever the recording is by then.
    started.onStateChange((state) => {
      if (state === 'inactive' && started.failure) {
        log.warn('The recording stopped by itself', started.failure)
        onHalted?.(started.failure)
      }
    })
    if (!mountedRef.current) {
      await started.stop()
      return
    }
    attachTitle(started, titleBox)
    chunksRef.current = chunks
    recorderRef.current = started
    titleBoxRef.current = titleBox
    setHalted(false)
    watchRecorder(started)
    enter('recording')
    startElapsedTimer()
  }, [enter, startElapsedTimer, watchRecorder])

  const handleToggleRecording = useCallback(() => {
    if (optionsRef.current.recoveredSession) return
    const recorder = recorderRef.current
    if (stateRef.current === 'idle') {
      void startRecording()
    } else if (stateRef.current === 'recording' && recorder) {
      recorder.pause()
      enter('paused')
      stopElapsedTimer()
    } else if (stateRef.current === 'paused' && recorder?.state === 'paused') {
      recorder.resume()
      enter('recording')
      startElapsedTimer()
    }
  }, [enter, startElapsedTimer, startRecording, stopElapsedTimer])

  const handleDeviceChange = useCallback(
    (deviceId: string) => {
      setSelectedDeviceId(deviceId)
      setPreferredInputDeviceId(deviceId)
      // A running recording keeps its microphone.
      if (stateRef.current === 'idle') void startAudioStream(deviceId)
    },
    [startAudioStream],
  )

  const syncTitle = useCallback((title: string) => {
    titleRef.current = title
    if (titleBoxRef.current) titleBoxRef.current.current = title
  }, [])

  const finaliseRecording = useCallback(async (): Promise<RecordingResult> => {
    const recorder = recorderRef.current
    let mimeType: string
    let durationMs: number
    if (recorder) {
      finalisingRef.current = true
      await recorder.stop()
      stopElapsedTimer()
      mimeType = recorder.mimeType
      // By the clock over recorded time: pauses left out, the last part second kept.
      durationMs = Math.round(recorder.recordedMs())
    } else {
      mimeType = chunksRef.current[0]?.type || 'audio/webm'
      durationMs = elapsedRef.current * 1000
    }
    return { audioBlob: new Blob(chunksRef.current, { type: mimeType }), durationMs, mimeType }
  }, [stopElapsedTimer])

  const cleanup = useCallback(() => {
    stopWatchingRef.current?.()
    stopWatchingRef.current = null
    recorderRef.current = null
    titleBoxRef.current = null
    finalisingRef.current = false
    chunksRef.current = []
    releaseMicrophone()
    stopElapsedTimer()
    setHalted(false)
    enter('idle')
    setElapsed(0)
    optionsRef.current.onRecordingStateChange?.('idle', 0, '')
  }, [enter, releaseMicrophone, setElapsed, stopElapsedTimer])

  const handleDiscard = useCallback(async () => {
    const recorder = recorderRef.current
    if (recorder && recorder.state !== 'inactive') {
      finalisingRef.current = true
      // The last chunk is handled before anything is thrown away, so none comes back later.
      await recorder.stop()
    }
    cleanup()
  }, [cleanup])

  // Mount: take over a parked recording, or choose and open the microphone. Unmount: park
  // a running or paused recording, or release everything.
  useEffect(() => {
    mountedRef.current = true
    let alive = true
    const handoff = getRecordingHandoff()
    const parked = handoff.mediaRecorder
    if (parked) {
      stopRecordingTimer()
      recorderRef.current = parked
      titleBoxRef.current = titleOf(parked) ?? null
      streamRef.current = handoff.audioStream
      chunksRef.current = handoff.chunks
      if (handoff.audioStream) {
        try {
          attachGraph(handoff.audioStream, handoff.audioContext ?? undefined)
        } catch (error) {
          log.warn('Failed to restore audio analyser from background recording', error)
          contextRef.current = handoff.audioContext
        }
      } else {
        contextRef.current = handoff.audioContext
      }
      if (parked.state === 'recording') startElapsedTimer()
      if (parked.state === 'inactive') setHalted(true)
      watchRecorder(parked)
      updateRecordingHandoff({
        mediaRecorder: null,
        audioStream: null,
        audioContext: null,
        analyserNode: null,
        chunks: [],
      })
    } else {
      openingRef.current = (async () => {
        try {
          const { devices: listed, permissionDeviceId } = await listMicrophones()
          if (!alive) return
          setDevices(listed)
          const choice = chooseInputDevice(listed, getPreferredInputDeviceId(), permissionDeviceId)
          setSelectedDeviceId(choice)
          await startAudioStream(choice)
        } catch (error) {
          log.warn('Mic permission denied', error)
        }
      })()
    }

    return () => {
      alive = false
      mountedRef.current = false
      stopElapsedTimer()
      stopWatchingRef.current?.()
      stopWatchingRef.current = null
      const recorder = recorderRef.current
      const state = stateRef.current
      if (recorder && (state === 'recording' || state === 'paused')) {
        graphRef.current?.disconnect()
        updateRecordingHandoff({
          mediaRecorder: recorder,
          audioStream: streamRef.current,
          audioContext: contextRef.current,
          analyserNode: null,
          chunks: chunksRef.current,
          mimeType: recorder.mimeType,
        })
        // Parked: the recording and its microphone live on without this engine.
        recorderRef.current = null
        streamRef.current = null
        graphRef.current = null
        contextRef.current = null
        optionsRef.current.onRecordingStateChange?.(state, elapsedRef.current, titleRef.current)
      } else {
        releaseMicrophone()
        optionsRef.current.onRecordingStateChange?.('idle', 0, '')
      }
    }
  }, [attachGraph, releaseMicrophone, startAudioStream, startElapsedTimer, stopElapsedTimer, watchRecorder])

  // Every state change, and once at mount, goes to the page.
  useEffect(() => {
    optionsRef.current.onRecordingStateChange?.(recordingState, elapsedRef.current, titleRef.current)
  }, [recordingState])

  // Space with nothing focused (the key lands on the body) starts, pauses and resumes.
  useHotkey(
    'Space',
    (event) => {
      if (event.target !== document.body) return
      event.preventDefault()
      handleToggleRecording()
    },
    { preventDefault: false, stopPropagation: false },
  )

  return {
    recordingState,
    elapsedSeconds,
    isActive: recordingState !== 'idle',
    devices,
    selectedDeviceId,
    analyserNode,
    hasBackgroundRecording: getRecordingHandoff().mediaRecorder !== null,
    halted,
    syncTitle,
    handleToggleRecording,
    handleDeviceChange,
    handleDiscard,
    finaliseRecording,
    cleanup,
    startAudioStream,
  }
}
