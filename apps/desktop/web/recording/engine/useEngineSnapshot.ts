import { useSyncExternalStore } from 'react'
import type { EngineSnapshot, RecorderEngine } from './recorderEngine'

/** The engine's state, elapsed time and halt as React state. */
export function useEngineSnapshot(engine: RecorderEngine): EngineSnapshot {
  return useSyncExternalStore(engine.subscribe, engine.snapshot)
}
