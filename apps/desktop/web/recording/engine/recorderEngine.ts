import { createLogger } from '../../core/logger'
import type { ChunkHandler, ChunkRecorder } from '../recorder/chunkRecorder'
import { maxRecordingSeconds, recordingLimitWarningSeconds } from './recordingLimits'
import type { RecordingChunkCallback, RecordingResult, RecordingState, RecordingStateCallback } from './recordingTypes'

const log = createLogger('RecorderEngine')

/**
 * Why a recording stopped before the user finished it; what was recorded is kept. A chunk
 * the page could not cache, and a recorder that stopped by itself (its encoder failed, or
 * the browser ended it), are told apart: only the first is about this computer's disk.
 */
export type HaltReason = 'microphone-lost' | 'sharing-ended' | 'chunk-not-kept' | 'recorder-stopped'

/** The three-hour limit: five minutes left, or reached (the recording is paused then). */
export type LimitEvent = 'warning' | 'reached'

export type EngineEvent = { type: 'limit'; limit: LimitEvent } | { type: 'halted'; reason: HaltReason }

/**
 * What the engine tells the page that started a recording. They go on being called while
 * the recording runs on without a view (a parked audio recording), so none may need one.
 */
export interface EngineReports {
  /** Every chunk in order, the next after this one has settled; a rejection halts the recording. */
  onChunk?: RecordingChunkCallback
  onStateChange?: RecordingStateCallback
  onHalted?: (reason: HaltReason, error: Error | null) => void
  onLimit?: (limit: LimitEvent) => void
  /** The recorder has stopped and every chunk it made has been handed over. */
  onStopped?: () => void
}

export interface EngineSnapshot {
  state: RecordingState
  /** Whole seconds recorded, by the recorder's clock. */
  elapsedSeconds: number
  starting: boolean
  halted: HaltReason | null
  /** Paused at the three-hour limit: it cannot be resumed, only saved or discarded. */
  limitReached: boolean
}

/** Makes and starts the recorder with the engine's chunk handler; null when the user backed out. */
export type OpenRecorder = (onChunk: ChunkHandler) => Promise<ChunkRecorder | null>

export type StartOutcome = 'started' | 'cancelled' | 'failed' | 'busy'

export interface RecorderEngine {
  snapshot(): EngineSnapshot
  subscribe(listener: () => void): () => void
  onEvent(listener: (event: EngineEvent) => void): () => void
  readonly recorder: ChunkRecorder | null
  /** The recorded chunks in order, the very list the chunk handler appends to. */
  readonly chunks: Blob[]
  /** Recorded time in ms by the recorder's clock: pauses left out, the running part second counted. */
  elapsedMs(): number
  /** The title chunks and state reports carry. */
  setTitle(title: string): void
  title(): string
  start(open: OpenRecorder): Promise<StartOutcome>
  pause(): void
  resume(): void
  /** Pauses a recording, resumes a paused one. */
  toggle(): void
  /** Stops the recorder for good (its last chunk handed over) and keeps the recording for saving. */
  halt(reason: HaltReason): Promise<void>
  /** Halts when `track` ends (a microphone unplugged); returns the unsubscribe. */
  haltWhenEnded(track: MediaStreamTrack, reason: HaltReason): () => void
  /** Stops the recorder and joins its chunks. */
  finalise(): Promise<RecordingResult>
  /** Stops the recorder, if any, and drops the recording. */
  discard(): Promise<void>
  /** Back to idle with nothing held: after a save, or a discard. */
  reset(): void
}

export interface RecorderEngineOptions {
  reports?: EngineReports
  /** A recording taken back from the recovery cache: paused at its length, never resumed. */
  recovered?: { blob: Blob; durationSeconds: number }
  maxSeconds?: number
  warningSeconds?: number
}

const engineOfRecorder = new WeakMap<ChunkRecorder, RecorderEngine>()

/** The engine that started `recorder`: a page takes a parked recording over through it. */
export function engineOf(recorder: ChunkRecorder): RecorderEngine | undefined {
  return engineOfRecorder.get(recorder)
}

/** Every live engine with a recording, for the window's close question. */
const liveEngines = new Set<RecorderEngine>()
const liveListeners = new Set<() => void>()
function setLive(engine: RecorderEngine, live: boolean) {
  const changed = live ? !liveEngines.has(engine) : liveEngines.delete(engine)
  if (live) liveEngines.add(engine)
  if (changed) for (const listener of [...liveListeners]) listener()
}

/** The engines that hold a recording not yet saved or discarded. */
export function liveRecordingEngines(): RecorderEngine[] {
  return [...liveEngines]
}

export function onLiveRecordingsChange(listener: () => void): () => void {
  liveListeners.add(listener)
  return () => void liveListeners.delete(listener)
}

/**
 * One recording from start to save or discard, apart from any view: the recorder and its
 * chunks, the state, the elapsed time by the recorder's own clock, the three-hour limit,
 * and a halt that keeps what was recorded when a device goes or the recorder fails. It
 * lives as long as its recording, so a recording that goes on in the background keeps its
 * limit and its reports.
 */
export function createRecorderEngine(options: RecorderEngineOptions = {}): RecorderEngine {
  const reports = options.reports ?? {}
  const maxMs = (options.maxSeconds ?? maxRecordingSeconds) * 1000
  const warningSeconds = options.warningSeconds ?? recordingLimitWarningSeconds
  const recovered = options.recovered
  let snapshot: EngineSnapshot = {
    state: recovered ? 'paused' : 'idle',
    elapsedSeconds: recovered ? recovered.durationSeconds : 0,
    starting: false,
    halted: null,
    limitReached: false,
  }
  let recorder: ChunkRecorder | null = null
  let chunks: Blob[] = recovered ? [recovered.blob] : []
  let title = ''
  let stopping: Promise<void> | null = null
  let ticker: ReturnType<typeof setTimeout> | null = null
  let detach: (() => void)[] = []
  /** The page refused a chunk of this recording: that is why its recorder stopped. */
  let chunkRefused = false
  const listeners = new Set<() => void>()
  const eventListeners = new Set<(event: EngineEvent) => void>()

  const elapsedMs = () => (recorder ? recorder.recordedMs() : snapshot.elapsedSeconds * 1000)
  const update = (fields: Partial<EngineSnapshot>) => {
    const next = { ...snapshot, ...fields }
    if (Object.entries(fields).every(([key, value]) => snapshot[key as keyof EngineSnapshot] === value)) return
    const stateChanged = next.state !== snapshot.state
    snapshot = next
    for (const listener of [...listeners]) listener()
    if (stateChanged) reports.onStateChange?.(next.state, next.elapsedSeconds, next.state === 'idle' ? '' : title)
  }
  const emit = (event: EngineEvent) => {
    for (const listener of [...eventListeners]) listener(event)
  }
  const wholeSeconds = () => Math.floor(elapsedMs() / 1000)

  const stopTicker = () => {
    if (ticker !== null) clearTimeout(ticker)
    ticker = null
  }
  const limitReached = () => {
    recorder?.pause()
    stopTicker()
    update({ state: 'paused', elapsedSeconds: wholeSeconds(), limitReached: true })
    reports.onLimit?.('reached')
    emit({ type: 'limit', limit: 'reached' })
  }
  // Wakes at each whole second of recorded time: the shown time, the warning and the limit.
  const tick = () => {
    ticker = null
    if (snapshot.state !== 'recording' || !recorder) return
    const ms = elapsedMs()
    if (ms >= maxMs) return limitReached()
    const seconds = Math.floor(ms / 1000)
    const before = snapshot.elapsedSeconds
    if (seconds !== before) {
      update({ elapsedSeconds: seconds })
      if (before < warningSeconds && seconds >= warningSeconds) {
        reports.onLimit?.('warning')
        emit({ type: 'limit', limit: 'warning' })
      }
    }
    ticker = setTimeout(tick, Math.min(1000 - (ms % 1000), maxMs - ms) + 1)
  }
  const startTicker = () => {
    stopTicker()
    tick()
  }

  const stopRecorder = (): Promise<void> => {
    const current = recorder
    if (!current) return Promise.resolve()
    stopping ??= current
      .stop()
      .catch((error: unknown) => log.warn('The recorder did not stop cleanly', error))
      .then(() => {
        stopTicker()
        reports.onStopped?.()
      })
    return stopping
  }

  const halt = async (reason: HaltReason, error: Error | null = null) => {
    if (!recorder || snapshot.halted || stopping) return
    stopTicker()
    update({ state: 'paused', elapsedSeconds: wholeSeconds(), halted: reason })
    await stopRecorder()
    log.warn(`The recording stopped before it was finished (${reason})`, error)
    reports.onHalted?.(reason, error)
    emit({ type: 'halted', reason })
  }

  const follow = (started: ChunkRecorder) => {
    detach.push(
      started.onStateChange((state) => {
        if (recorder !== started) return
        // Paused or resumed from elsewhere (the shell's indicator of a parked recording).
        if (state === 'paused' && snapshot.state === 'recording') {
          stopTicker()
          update({ state: 'paused', elapsedSeconds: wholeSeconds() })
        } else if (state === 'recording' && snapshot.state === 'paused' && !snapshot.halted) {
          update({ state: 'recording' })
          startTicker()
        } else if (state === 'inactive' && !stopping) {
          void halt(chunkRefused ? 'chunk-not-kept' : 'recorder-stopped', started.failure)
        }
      }),
    )
  }

  const chunkHandler = (): ChunkHandler => {
    const list: Blob[] = []
    chunks = list
    chunkRefused = false
    return async (chunk, index) => {
      list.push(chunk)
      // Once the page could not take a chunk its copy must not go on past the hole.
      if (chunkRefused || !reports.onChunk) return
      try {
        await reports.onChunk(index, chunk, recorder?.mimeType ?? chunk.type, title)
      } catch (error) {
        chunkRefused = true
        throw error
      }
    }
  }

  const engine: RecorderEngine = {
    snapshot: () => snapshot,
    subscribe(listener) {
      listeners.add(listener)
      return () => void listeners.delete(listener)
    },
    onEvent(listener) {
      eventListeners.add(listener)
      return () => void eventListeners.delete(listener)
    },
    get recorder() {
      return recorder
    },
    get chunks() {
      return chunks
    },
    elapsedMs,
    setTitle(next) {
      title = next
    },
    title: () => title,

    async start(open) {
      if (recovered || snapshot.state !== 'idle' || snapshot.starting) return 'busy'
      update({ starting: true })
      let started: ChunkRecorder | null
      try {
        // Called before any await: an opener may need the click's own task (WebKitGTK starts no
        // audio context made after one).
        started = await open(chunkHandler())
      } catch (error) {
        log.warn('Failed to start recording', error)
        update({ starting: false })
        return 'failed'
      }
      if (!started) {
        update({ starting: false })
        return 'cancelled'
      }
      recorder = started
      stopping = null
      engineOfRecorder.set(started, engine)
      follow(started)
      setLive(engine, true)
      update({ starting: false, state: 'recording', elapsedSeconds: 0, halted: null, limitReached: false })
      startTicker()
      return 'started'
    },

    pause() {
      if (snapshot.state !== 'recording' || !recorder) return
      recorder.pause()
      stopTicker()
      update({ state: 'paused', elapsedSeconds: wholeSeconds() })
    },

    resume() {
      if (snapshot.state !== 'paused' || !recorder || snapshot.halted || recorder.state !== 'paused') return
      // At the limit the recording stays paused, and says so again.
      if (elapsedMs() >= maxMs) return limitReached()
      recorder.resume()
      update({ state: 'recording' })
      if (snapshot.elapsedSeconds === warningSeconds) {
        reports.onLimit?.('warning')
        emit({ type: 'limit', limit: 'warning' })
      }
      startTicker()
    },

    toggle() {
      if (snapshot.state === 'recording') engine.pause()
      else if (snapshot.state === 'paused') engine.resume()
    },

    halt: (reason) => halt(reason),

    haltWhenEnded(track, reason) {
      const onEnded = () => void halt(reason)
      track.addEventListener('ended', onEnded)
      const off = () => track.removeEventListener('ended', onEnded)
      detach.push(off)
      return off
    },

    async finalise() {
      if (!recorder) {
        const mimeType = chunks[0]?.type || 'audio/webm'
        return { audioBlob: new Blob(chunks, { type: mimeType }), durationMs: snapshot.elapsedSeconds * 1000, mimeType }
      }
      const current = recorder
      stopTicker()
      if (snapshot.state === 'recording') update({ state: 'paused', elapsedSeconds: wholeSeconds() })
      await stopRecorder()
      const { mimeType } = current
      return { audioBlob: new Blob(chunks, { type: mimeType }), durationMs: Math.round(current.recordedMs()), mimeType }
    },

    async discard() {
      // The last chunk is handled before anything is thrown away, so none comes back later.
      if (recorder && recorder.state !== 'inactive') await stopRecorder()
      engine.reset()
    },

    reset() {
      stopTicker()
      for (const off of detach) off()
      detach = []
      recorder = null
      stopping = null
      chunks = []
      setLive(engine, false)
      const wasIdle = snapshot.state === 'idle'
      update({ state: 'idle', elapsedSeconds: 0, starting: false, halted: null, limitReached: false })
      // A report of idle even when nothing changed: the page clears what it shows.
      if (wasIdle) reports.onStateChange?.('idle', 0, '')
    },
  }
  return engine
}
