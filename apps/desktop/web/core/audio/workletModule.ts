/**
 * Loads a worklet's source (imported with `?raw`) into a context through a blob URL, which
 * every page's origin may load, the host's custom scheme included. On failure the context
 * is closed (unless `closeOnFailure` is false: it is someone else's) and the error passed on.
 */
export async function addWorkletModule(context: AudioContext, source: string, closeOnFailure = true): Promise<void> {
  const moduleUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }))
  try {
    await context.audioWorklet.addModule(moduleUrl)
  } catch (error) {
    if (closeOnFailure) await context.close().catch(() => {})
    throw error
  } finally {
    URL.revokeObjectURL(moduleUrl)
  }
}

export interface MonoWorkletTap {
  node: AudioWorkletNode
  disconnect(): void
}

/**
 * A mono worklet fed by `source` (more channels are mixed down), feeding a silent gain into
 * the destination only so that every engine keeps pulling the graph; nothing is heard.
 */
export function connectMonoWorklet(
  source: AudioNode,
  processorName: string,
  processorOptions: Record<string, unknown>,
): MonoWorkletTap {
  const context = source.context
  const node = new AudioWorkletNode(context, processorName, {
    numberOfInputs: 1,
    numberOfOutputs: 1,
    outputChannelCount: [1],
    channelCount: 1,
    channelCountMode: 'explicit',
    channelInterpretation: 'speakers',
    processorOptions,
  })
  const silence = context.createGain()
  silence.gain.value = 0
  source.connect(node)
  node.connect(silence)
  silence.connect(context.destination)
  return {
    node,
    disconnect() {
      // Only this tap's link: the source may feed others too.
      source.disconnect(node)
      node.disconnect()
      silence.disconnect()
    },
  }
}
