import type { ChunkRecorderState } from './chunkRecorder'

export function createStateListeners() {
  const listeners = new Set<(state: ChunkRecorderState) => void>()
  return {
    add(listener: (state: ChunkRecorderState) => void) {
      listeners.add(listener)
      return () => void listeners.delete(listener)
    },
    notify(state: ChunkRecorderState) {
      for (const listener of [...listeners]) listener(state)
    },
  }
}
