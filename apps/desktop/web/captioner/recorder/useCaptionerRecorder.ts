import { useCallback, useEffect, useRef, useState } from 'react'
import { createLogger } from '../../core/logger'
import {
  buildLevelGraph,
  createRecorderEngine,
  openMicrophone,
  startChunkRecorder,
  stopTracks,
  useEngineSnapshot,
  type HaltReason,
  type LevelGraph,
  type LimitEvent,
} from '../../recording'
import { forgetRecordingInProgress, markRecordingInProgress, putRecoveryChunk } from '../../uploads'
import { freshCaptionerRecoveryId, listCaptionerRecording, uniqueCaptionerRecoveryId } from './captionerRecovery'

const log = createLogger('CaptionerRecorder')

export interface CaptionerRecording {
  audioBlob: Blob
  /** Recording time, pauses left out. */
  durationMs: number
  mimeType: string
  /** Where its chunks are cached. */
  recoveryId: string
  /** Every chunk reached the cache; when not, the whole recording must be cached again. */
  cachedWhole: boolean
}

/** The microphone was open, but no recorder could be made on it. */
export class RecorderStartError extends Error {
  constructor(cause: unknown) {
    super('The recorder could not be started', { cause })
    this.name = 'RecorderStartError'
  }
}

/** What the recorder tells the page while it records. */
export interface CaptionerRecorderEvents {
  /** The recorder stopped by itself; what it recorded waits for `stop`. */
  onHalted?: (reason: HaltReason) => void
  /** The three-hour limit: five minutes left, or reached (the recording is paused for good). */
  onLimit?: (limit: LimitEvent) => void
  /** The recovery cache cannot keep this recording: it is held in memory only. Told once a take. */
  onCacheFailed?: () => void
}

export interface CaptionerRecorder {
  /**
   * Rejects with the platform's error when the microphone cannot be had, with a
   * `RecorderStartError` when the recorder cannot. A start while one is under way is that start.
   */
  start: (deviceId?: string) => Promise<void>
  /** The recording, or null when nothing records. */
  stop: () => Promise<CaptionerRecording | null>
  pause: () => void
  resume: () => void
  /** False once the recording halted or reached its limit: it can only be submitted. */
  canResume: boolean
  analyserNode: AnalyserNode | null
}

interface Take {
  recoveryId: string
  stream: MediaStream
  graph: LevelGraph | null
  bytes: number
  cachedWhole: boolean
  cacheFailureTold: boolean
}

/**
 * The captioner's microphone for the whole session, on the recording engine: paused time is
 * left out, and every chunk goes to the recovery cache as it is recorded, listed for the
 * note-taker dashboard, so a page closed or crashed mid-session keeps what was said. A cache
 * that cannot be read or written leaves the recording in memory.
 */
export function useCaptionerRecorder(
  sessionId: string,
  title: () => string,
  events: CaptionerRecorderEvents = {},
): CaptionerRecorder {
  const titleRef = useRef(title)
  titleRef.current = title
  const eventsRef = useRef(events)
  eventsRef.current = events
  const take = useRef<Take | null>(null)
  const starting = useRef<Promise<void> | null>(null)
  const [analyserNode, setAnalyserNode] = useState<AnalyserNode | null>(null)

  const cacheFailed = useCallback((current: Take) => {
    current.cachedWhole = false
    if (current.cacheFailureTold) return
    current.cacheFailureTold = true
    eventsRef.current.onCacheFailed?.()
  }, [])

  const [engine] = useState(() =>
    createRecorderEngine({
      reports: {
        onChunk: async (index, chunk, mimeType) => {
          const current = take.current
          if (!current) return
          current.bytes += chunk.size
          try {
            await putRecoveryChunk(current.recoveryId, index, chunk)
          } catch (error) {
            // The recording goes on in memory; the submission caches it whole.
            log.warn('Failed to cache captioner recording chunk', error)
            cacheFailed(current)
            return
          }
          listCaptionerRecording({
            recoveryId: current.recoveryId,
            sessionId,
            title: titleRef.current(),
            mimeType,
            durationMs: (index + 1) * 1000,
            blobSizeBytes: current.bytes,
          })
        },
        onHalted: (reason) => eventsRef.current.onHalted?.(reason),
        onLimit: (limit) => eventsRef.current.onLimit?.(limit),
      },
    }),
  )
  const snapshot = useEngineSnapshot(engine)

  const closeTake = useCallback((current: Take) => {
    stopTracks(current.stream)
    current.graph?.disconnect()
    if (current.graph) void current.graph.context.close().catch(() => {})
    setAnalyserNode(null)
  }, [])

  const startTake = useCallback(
    async (deviceId?: string) => {
      let recoveryId: string
      let cacheReadable = true
      try {
        recoveryId = await freshCaptionerRecoveryId(sessionId)
      } catch (error) {
        log.warn('The recovery cache cannot be read; the captioner recording starts in memory', error)
        recoveryId = uniqueCaptionerRecoveryId(sessionId)
        cacheReadable = false
      }
      let failure: unknown = null
      const outcome = await engine.start(async (onChunk) => {
        let stream: MediaStream | null = null
        try {
          stream = await openMicrophone(deviceId ?? '')
        } catch (error) {
          failure = error
          throw error
        }
        try {
          let graph: LevelGraph | null = null
          try {
            graph = buildLevelGraph(stream)
          } catch (error) {
            log.warn('No level meter for the captioner recording', error)
          }
          take.current = { recoveryId, stream, graph, bytes: 0, cachedWhole: true, cacheFailureTold: false }
          markRecordingInProgress(recoveryId)
          const recorder = await startChunkRecorder({ stream, onChunk })
          setAnalyserNode(graph?.analyser ?? null)
          return recorder
        } catch (error) {
          failure = new RecorderStartError(error)
          if (take.current) closeTake(take.current)
          else stopTracks(stream)
          take.current = null
          forgetRecordingInProgress(recoveryId)
          throw error
        }
      })
      if (outcome !== 'started')
        throw failure ?? new RecorderStartError(new Error(`The recorder did not start (${outcome})`))
      const current = take.current
      if (!current) return
      // A microphone unplugged halts the recording, keeping what it recorded.
      const track = current.stream.getAudioTracks()[0]
      if (track) engine.haltWhenEnded(track, 'microphone-lost')
      if (!cacheReadable) cacheFailed(current)
    },
    [engine, sessionId, closeTake, cacheFailed],
  )

  const start = useCallback(
    (deviceId?: string): Promise<void> => {
      if (starting.current) return starting.current
      if (take.current || engine.snapshot().state !== 'idle') return Promise.resolve()
      const attempt = startTake(deviceId).finally(() => {
        starting.current = null
      })
      starting.current = attempt
      return attempt
    },
    [engine, startTake],
  )

  const stop = useCallback(async (): Promise<CaptionerRecording | null> => {
    // A start under way is let finish, so that what it opens is closed here.
    await starting.current?.catch(() => {})
    const current = take.current
    if (!current || engine.snapshot().state === 'idle') return null
    const result = await engine.finalise()
    engine.reset()
    take.current = null
    closeTake(current)
    forgetRecordingInProgress(current.recoveryId)
    return { ...result, recoveryId: current.recoveryId, cachedWhole: current.cachedWhole }
  }, [engine, closeTake])

  const pause = useCallback(() => engine.pause(), [engine])
  const resume = useCallback(() => engine.resume(), [engine])

  // Leaving the page stops the recorder; what it recorded stays cached and listed.
  useEffect(
    () => () => {
      const current = take.current
      if (!current) return
      // The last chunk is cached before the take is let go.
      void engine.discard().finally(() => {
        take.current = null
        closeTake(current)
        forgetRecordingInProgress(current.recoveryId)
      })
    },
    [engine, closeTake],
  )

  const canResume = snapshot.halted === null && !snapshot.limitReached
  return { start, stop, pause, resume, canResume, analyserNode }
}
