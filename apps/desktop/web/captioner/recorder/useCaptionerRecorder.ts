import { useCallback, useEffect, useRef, useState } from 'react'
import { createLogger } from '../../core/logger'
import {
  buildLevelGraph,
  createRecorderEngine,
  openMicrophone,
  startChunkRecorder,
  stopTracks,
  type LevelGraph,
} from '../../recording'
import { forgetRecordingInProgress, markRecordingInProgress, putRecoveryChunk } from '../../uploads'
import { freshCaptionerRecoveryId, listCaptionerRecording } from './captionerRecovery'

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

export interface CaptionerRecorder {
  /** Rejects with the platform's error when the microphone or the recorder cannot be had. */
  start: (deviceId?: string) => Promise<void>
  /** The recording, or null when nothing records. */
  stop: () => Promise<CaptionerRecording | null>
  pause: () => void
  resume: () => void
  analyserNode: AnalyserNode | null
}

interface Take {
  recoveryId: string
  stream: MediaStream
  graph: LevelGraph | null
  bytes: number
  cachedWhole: boolean
}

/**
 * The captioner's microphone for the whole session, on the recording engine: paused time is
 * left out, and every chunk goes to the recovery cache as it is recorded, listed for the
 * note-taker dashboard, so a page closed or crashed mid-session keeps what was said.
 */
export function useCaptionerRecorder(sessionId: string, title: () => string): CaptionerRecorder {
  const titleRef = useRef(title)
  titleRef.current = title
  const take = useRef<Take | null>(null)
  const [analyserNode, setAnalyserNode] = useState<AnalyserNode | null>(null)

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
            current.cachedWhole = false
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
      },
    }),
  )

  const closeTake = useCallback((current: Take) => {
    stopTracks(current.stream)
    current.graph?.disconnect()
    if (current.graph) void current.graph.context.close().catch(() => {})
    setAnalyserNode(null)
  }, [])

  const start = useCallback(
    async (deviceId?: string) => {
      if (take.current || engine.snapshot().state !== 'idle') return
      const recoveryId = await freshCaptionerRecoveryId(sessionId)
      let failure: unknown = null
      const outcome = await engine.start(async (onChunk) => {
        let stream: MediaStream | null = null
        try {
          stream = await openMicrophone(deviceId ?? '')
          let graph: LevelGraph | null = null
          try {
            graph = buildLevelGraph(stream)
          } catch (error) {
            log.warn('No level meter for the captioner recording', error)
          }
          take.current = { recoveryId, stream, graph, bytes: 0, cachedWhole: true }
          markRecordingInProgress(recoveryId)
          const recorder = await startChunkRecorder({ stream, onChunk })
          setAnalyserNode(graph?.analyser ?? null)
          return recorder
        } catch (error) {
          failure = error
          if (take.current) closeTake(take.current)
          else stopTracks(stream)
          take.current = null
          forgetRecordingInProgress(recoveryId)
          throw error
        }
      })
      if (outcome === 'failed') throw failure ?? new Error('The recorder could not be started')
    },
    [engine, sessionId, closeTake],
  )

  const stop = useCallback(async (): Promise<CaptionerRecording | null> => {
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

  return { start, stop, pause, resume, analyserNode }
}
