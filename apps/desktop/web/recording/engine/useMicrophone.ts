import { useCallback, useEffect, useRef, useState } from 'react'
import { createLogger } from '../../core/logger'
import { chooseInputDevice, type AudioInputDevice } from '../devices/chooseInputDevice'
import { getPreferredInputDeviceId, setPreferredInputDeviceId } from '../devices/preferredInputDevice'
import { buildLevelGraph, type LevelGraph } from './levelGraph'
import { listMicrophones, openMicrophone, stopTracks } from './microphone'

const log = createLogger('useMicrophone')

/** A microphone and its context handed on to whoever keeps them running (a parked recording). */
export interface HeldMicrophone {
  stream: MediaStream | null
  context: AudioContext | null
}

export interface Microphone {
  /** The inputs found at mount; none for a microphone taken over. */
  devices: AudioInputDevice[]
  /** "" is the system default. */
  selectedDeviceId: string
  analyserNode: AnalyserNode | null
  /** The open stream now, or, while one is being opened, once it is (null when that failed). */
  ready(): Promise<MediaStream | null>
  current(): MediaStream | null
  /** Releases the current microphone and opens `deviceId`. */
  open(deviceId: string): Promise<void>
  /** Selects and remembers a device; `reopen` opens it now. */
  select(deviceId: string, reopen: boolean): void
  /** Stops the tracks and closes the meter's context. */
  release(): void
  /** Unhooks the meter and hands over the stream and its context, still running. */
  handOver(): HeldMicrophone
}

/**
 * The microphone of a recording screen and the level graph its meter reads. At mount it
 * asks for permission, lists the inputs and opens the preferred one (or the default);
 * given a microphone taken over with a parked recording, it meters that one instead.
 */
export function useMicrophone(takenOver?: HeldMicrophone): Microphone {
  const [devices, setDevices] = useState<AudioInputDevice[]>([])
  const [selectedDeviceId, setSelectedDeviceId] = useState('')
  const [analyserNode, setAnalyserNode] = useState<AnalyserNode | null>(null)
  const streamRef = useRef<MediaStream | null>(null)
  const graphRef = useRef<LevelGraph | null>(null)
  const contextRef = useRef<AudioContext | null>(null)
  const generation = useRef(0)
  const opening = useRef<Promise<void> | null>(null)
  const [initial] = useState(() => takenOver)

  const release = useCallback(() => {
    generation.current += 1
    stopTracks(streamRef.current)
    streamRef.current = null
    graphRef.current?.disconnect()
    graphRef.current = null
    const context = contextRef.current
    contextRef.current = null
    if (context && context.state !== 'closed') void context.close().catch(() => {})
    setAnalyserNode(null)
  }, [])

  const attach = useCallback((stream: MediaStream, context?: AudioContext) => {
    streamRef.current = stream
    const graph = buildLevelGraph(stream, context)
    graphRef.current = graph
    contextRef.current = graph.context
    setAnalyserNode(graph.analyser)
  }, [])

  const open = useCallback(
    (deviceId: string) => {
      release()
      const mine = generation.current
      const attempt = (async () => {
        try {
          const stream = await openMicrophone(deviceId)
          if (mine !== generation.current) return stopTracks(stream)
          attach(stream)
        } catch (error) {
          log.warn('Failed to access microphone', error)
        }
      })()
      opening.current = attempt
      return attempt
    },
    [attach, release],
  )

  useEffect(() => {
    let alive = true
    if (initial) {
      if (initial.stream) {
        try {
          attach(initial.stream, initial.context ?? undefined)
        } catch (error) {
          log.warn('Failed to restore audio analyser from background recording', error)
          contextRef.current = initial.context
        }
      } else {
        contextRef.current = initial.context
      }
    } else {
      opening.current = (async () => {
        try {
          const { devices: listed, permissionDeviceId } = await listMicrophones()
          if (!alive) return
          setDevices(listed)
          const choice = chooseInputDevice(listed, getPreferredInputDeviceId(), permissionDeviceId)
          setSelectedDeviceId(choice)
          await open(choice)
        } catch (error) {
          log.warn('Mic permission denied', error)
        }
      })()
    }
    return () => {
      alive = false
    }
  }, [attach, initial, open])

  return {
    devices,
    selectedDeviceId,
    analyserNode,
    async ready() {
      if (!streamRef.current && opening.current) await opening.current
      return streamRef.current
    },
    current: () => streamRef.current,
    open,
    select(deviceId, reopen) {
      setSelectedDeviceId(deviceId)
      setPreferredInputDeviceId(deviceId)
      if (reopen) void open(deviceId)
    },
    release,
    handOver() {
      graphRef.current?.disconnect()
      const held = { stream: streamRef.current, context: contextRef.current }
      generation.current += 1
      streamRef.current = null
      graphRef.current = null
      contextRef.current = null
      return held
    },
  }
}
