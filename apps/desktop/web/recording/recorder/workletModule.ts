/**
 * Loads a worklet's source (imported with `?raw`) into a context through a blob URL, which
 * every page's origin may load, the host's custom scheme included. On failure the context
 * is closed and the error passed on.
 */
export async function addWorkletModule(context: AudioContext, source: string): Promise<void> {
  const moduleUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }))
  try {
    await context.audioWorklet.addModule(moduleUrl)
  } catch (error) {
    await context.close().catch(() => {})
    throw error
  } finally {
    URL.revokeObjectURL(moduleUrl)
  }
}
