import { findHostBridge, requireHostBridge, toHostError, type HostEvent } from './hostBridge'

/** Calls a host command; rejects with a HostError carrying the host's text. */
export async function invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T> {
  const bridge = requireHostBridge(command)
  try {
    return (await bridge.invoke(command, args)) as T
  } catch (reason) {
    throw toHostError(command, reason)
  }
}

/** Subscribes to a host event; resolves with the function that unsubscribes. */
export async function listen<T = unknown>(event: string, handler: (event: HostEvent<T>) => void): Promise<() => void> {
  const bridge = requireHostBridge('plugin:event|listen')
  try {
    return await bridge.listen(event, handler as (event: HostEvent) => void)
  } catch (reason) {
    throw toHostError('plugin:event|listen', reason)
  }
}

/** Sends an event to every window of the app. */
export async function emit(event: string, payload?: unknown): Promise<void> {
  await invoke('plugin:event|emit', { event, payload })
}

/** Sends an event to the window with the given label. */
export async function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  await invoke('plugin:event|emit_to', { target, event, payload })
}

/** This window's label inside the desktop host, null in a browser. */
export function currentWindowLabel(): string | null {
  return findHostBridge()?.label ?? null
}
