/** A number with listeners: the playback time, read as an external store. */
export interface TimeStore {
  get: () => number
  set: (timeMs: number) => void
  subscribe: (listener: () => void) => () => void
}

export function createTimeStore(initial = 0): TimeStore {
  let value = initial
  const listeners = new Set<() => void>()
  return {
    get: () => value,
    set: (timeMs) => {
      value = timeMs
      for (const listener of [...listeners]) listener()
    },
    subscribe: (listener) => {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
  }
}
