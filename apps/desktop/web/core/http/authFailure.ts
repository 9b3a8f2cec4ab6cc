import { createLogger } from '../logger'

const log = createLogger('Auth')
const listeners = new Set<() => void>()
let fired = false

/** Adds a listener for the server rejecting the session for good; returns its remover. */
export function onAuthFailure(listener: () => void): () => void {
  // A wrapper per registration, so registering the same function twice needs two removals.
  const entry = () => listener()
  listeners.add(entry)
  return () => {
    listeners.delete(entry)
  }
}

/** Runs the listeners once per failed session, however many requests failed. */
export function notifyAuthFailure(): void {
  if (fired) return
  fired = true
  for (const listener of [...listeners]) {
    try {
      listener()
    } catch (error) {
      log.warn('Auth-failure listener threw', error)
    }
  }
}

/** Re-arms the listeners after a successful refresh or a new sign-in. */
export function resetAuthFailure(): void {
  fired = false
}
