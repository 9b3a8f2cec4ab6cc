import { hostBridgeGlobalNames } from './globalNames'

export interface HostEvent<T = unknown> {
  event: string
  id: number
  payload: T
}

/** The script bridge the desktop host injects into each of its web views. */
export interface HostBridge {
  readonly label: string
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>
  listen(event: string, handler: (event: HostEvent) => void): Promise<() => void>
}

/** A host call that failed; the message is the host's own error text. */
export class HostError extends Error {
  constructor(
    readonly command: string,
    message: string,
  ) {
    super(message)
    this.name = 'HostError'
  }
}

export const noHostBridgeMessage = 'The desktop host is not available'

export function findHostBridge(): HostBridge | null {
  if (typeof window === 'undefined') return null
  const globals = window as unknown as Record<string, unknown>
  for (const name of hostBridgeGlobalNames) {
    const candidate = globals[name]
    if (candidate != null) return candidate as HostBridge
  }
  return null
}

export function requireHostBridge(command: string): HostBridge {
  const bridge = findHostBridge()
  if (bridge === null) throw new HostError(command, noHostBridgeMessage)
  return bridge
}

export function toHostError(command: string, reason: unknown): HostError {
  if (reason instanceof HostError) return reason
  if (typeof reason === 'string') return new HostError(command, reason)
  if (reason instanceof Error) return new HostError(command, reason.message)
  return new HostError(command, String(reason))
}
