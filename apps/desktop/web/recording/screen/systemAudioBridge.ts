import { z } from 'zod'
import { invoke, listen } from '../../core/host'
import { createSystemAudioQueue, deinterleave, type SystemAudioQueue } from './systemAudioQueue'

export const systemAudioBlockFrames = 4096
export const configWaitMs = 5000

const systemAudioConfig = z.object({ sampleRate: z.number().int().positive(), channels: z.number().int().min(1).max(32) })
const systemAudioChunk = z.array(z.number())
export type SystemAudioConfig = z.infer<typeof systemAudioConfig>

/** What a successful start gives the view: the system's audio as a stream, and its meter's analyser. */
export interface SystemAudioSource {
  stream: MediaStream
  analyserNode: AnalyserNode
}

export interface SystemAudioBridge {
  /** Null when system audio cannot be had (the reason is logged). */
  start(): Promise<SystemAudioSource | null>
  /** Safe at any time and any number of times. */
  stop(): void
}

interface Running {
  context: AudioContext
  processor: ScriptProcessorNode
  queue: SystemAudioQueue
  unlistenData: () => void
}

/**
 * Turns the host's "system-audio-config" and "system-audio-data" events into a media stream:
 * a script processor pulls 4,096-frame blocks from a bounded queue. Each start is a
 * generation of its own; events of an earlier one never reach a later one's queue.
 */
export function createSystemAudioBridge(warn: (message: string, error: unknown) => void): SystemAudioBridge {
  let generation = 0
  let running: Running | null = null

  const release = () => {
    const current = running
    running = null
    if (!current) return
    current.unlistenData()
    current.queue.clear()
    current.processor.onaudioprocess = null
    current.processor.disconnect()
    if (current.context.state !== 'closed') void current.context.close().catch(() => {})
  }

  async function start(): Promise<SystemAudioSource | null> {
    release()
    const mine = ++generation
    let unlistenConfig: (() => void) | null = null
    let context: AudioContext | null = null
    try {
      let settle: (config: SystemAudioConfig) => void = () => {}
      const configured = new Promise<SystemAudioConfig>((resolve) => (settle = resolve))
      unlistenConfig = await listen<unknown>('system-audio-config', (event) => {
        const parsed = systemAudioConfig.safeParse(event.payload)
        if (parsed.success) settle(parsed.data)
      })
      await invoke('start_system_audio')
      let timer: ReturnType<typeof setTimeout> | undefined
      const config = await Promise.race([
        configured,
        new Promise<never>((_, reject) => (timer = setTimeout(() => reject(new Error('Timeout waiting for audio config')), configWaitMs))),
      ]).finally(() => clearTimeout(timer))
      unlistenConfig()
      unlistenConfig = null
      if (mine !== generation) throw new Error('System audio was stopped while it started')

      context = new AudioContext({ sampleRate: config.sampleRate })
      // One input, though nothing feeds it: WebKit runs no callback of a processor without inputs.
      const processor = context.createScriptProcessor(systemAudioBlockFrames, 1, config.channels)
      const queue = createSystemAudioQueue(config.sampleRate, config.channels, systemAudioBlockFrames)
      const unlistenData = await listen<unknown>('system-audio-data', (event) => {
        if (mine !== generation) return
        const samples = systemAudioChunk.safeParse(event.payload)
        if (samples.success) queue.push(Float32Array.from(samples.data))
      })
      const block = new Float32Array(systemAudioBlockFrames * config.channels)
      processor.onaudioprocess = (event) => {
        const outputs: Float32Array[] = []
        for (let c = 0; c < event.outputBuffer.numberOfChannels; c += 1) outputs.push(event.outputBuffer.getChannelData(c))
        queue.take(block)
        deinterleave(block, outputs)
      }
      const analyserNode = context.createAnalyser()
      analyserNode.fftSize = 256
      analyserNode.smoothingTimeConstant = 0.85
      analyserNode.minDecibels = -80
      analyserNode.maxDecibels = -20
      const destination = context.createMediaStreamDestination()
      processor.connect(analyserNode)
      analyserNode.connect(destination)
      const mute = context.createGain()
      mute.gain.value = 0
      processor.connect(mute)
      mute.connect(context.destination)
      if (mine !== generation) {
        unlistenData()
        throw new Error('System audio was stopped while it started')
      }
      // A context made without a user's gesture may start suspended; it runs as soon as it may.
      if (context.state === 'suspended') void context.resume().catch(() => {})
      running = { context, processor, queue, unlistenData }
      return { stream: destination.stream, analyserNode }
    } catch (error) {
      unlistenConfig?.()
      if (context && context.state !== 'closed') void context.close().catch(() => {})
      // A failed start ends the host's capture it may have begun.
      void invoke('stop_system_audio').catch(() => {})
      warn('[ScreenRecord] Failed to start system audio:', error)
      return null
    }
  }

  return {
    start,
    stop() {
      generation += 1
      void invoke('stop_system_audio').catch(() => {})
      release()
    },
  }
}
