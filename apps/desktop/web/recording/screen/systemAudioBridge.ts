import { z } from 'zod'
import { invoke, listen } from '../../core/host'
import { createMeterAnalyser } from '../engine/levelGraph'
import { createSystemAudioQueue, type SystemAudioQueue } from './systemAudioQueue'
import { createSystemAudioResampler } from './systemAudioResampler'

export const systemAudioBlockFrames = 4096
export const configWaitMs = 5000

const systemAudioConfig = z.object({
  sampleRate: z.number().int().positive(),
  channels: z.number().int().min(1).max(32),
})
const systemAudioChunk = z.array(z.number())
export type SystemAudioConfig = z.infer<typeof systemAudioConfig>

/**
 * What a successful start gives the view: the system's audio as the output of its meter's
 * analyser, a node of the mix's own context.
 */
export interface SystemAudioSource {
  analyserNode: AnalyserNode
}

export interface SystemAudioBridge {
  /**
   * Plays the system's audio into `context`, the mix's: audio handed from one context to
   * another through a media stream arrives as silence in WebKitGTK. Null when system audio
   * cannot be had (the reason is logged).
   */
  start(context: AudioContext): Promise<SystemAudioSource | null>
  /** Safe at any time and any number of times. */
  stop(): void
}

interface Running {
  processor: ScriptProcessorNode
  nodes: AudioNode[]
  queue: SystemAudioQueue
  unlistenData: () => void
}

/**
 * Turns the host's "system-audio-config" and "system-audio-data" events into audio of the
 * given context: a script processor pulls 4,096-frame blocks from a bounded queue, at the
 * context's rate. Each start is a generation of its own; events of an earlier one never
 * reach a later one's queue. The context is the caller's: the bridge never closes it.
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
    for (const node of current.nodes) node.disconnect()
  }

  async function start(context: AudioContext): Promise<SystemAudioSource | null> {
    release()
    const mine = ++generation
    let unlistenConfig: (() => void) | null = null
    let nodes: AudioNode[] = []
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
        new Promise<never>(
          (_, reject) =>
            (timer = setTimeout(() => reject(new Error('Timeout waiting for audio config')), configWaitMs)),
        ),
      ]).finally(() => clearTimeout(timer))
      unlistenConfig()
      unlistenConfig = null
      if (mine !== generation) throw new Error('System audio was stopped while it started')

      // One input, though nothing feeds it: WebKit runs no callback of a processor without inputs.
      const processor = context.createScriptProcessor(systemAudioBlockFrames, 1, config.channels)
      const queue = createSystemAudioQueue(config.sampleRate, config.channels, systemAudioBlockFrames)
      const resampler = createSystemAudioResampler(queue, config.channels, config.sampleRate, context.sampleRate)
      const unlistenData = await listen<unknown>('system-audio-data', (event) => {
        if (mine !== generation) return
        const samples = systemAudioChunk.safeParse(event.payload)
        if (samples.success) queue.push(Float32Array.from(samples.data))
      })
      processor.onaudioprocess = (event) => {
        const outputs: Float32Array[] = []
        for (let c = 0; c < event.outputBuffer.numberOfChannels; c += 1)
          outputs.push(event.outputBuffer.getChannelData(c))
        resampler.fill(outputs)
      }
      const analyserNode = createMeterAnalyser(context)
      processor.connect(analyserNode)
      // Also into the context's output through a silent gain, so the processor is pulled whatever the mix does.
      const mute = context.createGain()
      mute.gain.value = 0
      processor.connect(mute)
      mute.connect(context.destination)
      nodes = [processor, analyserNode, mute]
      if (mine !== generation) {
        unlistenData()
        throw new Error('System audio was stopped while it started')
      }
      running = { processor, nodes, queue, unlistenData }
      return { analyserNode }
    } catch (error) {
      unlistenConfig?.()
      for (const node of nodes) node.disconnect()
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
