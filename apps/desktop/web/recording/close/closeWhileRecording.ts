import { invoke, listen } from '../../core/host'
import { createLogger } from '../../core/logger'
import { liveRecordingEngines, onLiveRecordingsChange } from '../engine/recorderEngine'

const log = createLogger('CloseWhileRecording')

export const closeRequestedEvent = 'window-close-requested'

/**
 * Holds the window's close back while a recording is live, so the user is asked first:
 * the host closes at once unless the page listens for the request. Calls `onAsk` for each
 * close held back; resolves, once the close is no longer held, the function returned.
 */
export function holdCloseWhileRecording(onAsk: () => void): () => Promise<void> {
  let stopListening: Promise<(() => void) | null> | null = null
  let stopped = false
  const sync = async () => {
    const live = !stopped && liveRecordingEngines().length > 0
    if (live && !stopListening) {
      stopListening = listen(closeRequestedEvent, () => onAsk()).catch((error: unknown) => {
        log.warn('The window would close without asking: its close request cannot be heard', error)
        return null
      })
    } else if (!live && stopListening) {
      const pending = stopListening
      stopListening = null
      try {
        ;(await pending)?.()
      } catch (error) {
        log.warn('Failed to stop holding the close', error)
      }
    }
  }
  const unsubscribe = onLiveRecordingsChange(() => void sync())
  void sync()
  return () => {
    stopped = true
    unsubscribe()
    return sync()
  }
}

/**
 * Stops every live recording so that its last chunk is cached, lets the close go, and
 * closes the window: what was recorded is on the recovery page at the next start.
 */
export async function stopRecordingsAndClose(label: string, letCloseGo: () => Promise<void>): Promise<void> {
  const results = await Promise.allSettled(liveRecordingEngines().map((engine) => engine.finalise()))
  for (const result of results)
    if (result.status === 'rejected') log.warn('A recording did not stop cleanly', result.reason)
  await letCloseGo()
  await invoke('plugin:window|close', { label })
}
