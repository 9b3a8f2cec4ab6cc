import { create } from 'zustand'
import { registerReset } from './resetRegistry'

export type ActiveRecordingState = 'idle' | 'recording' | 'paused'

export interface ActiveRecording {
  isActive: boolean
  state: ActiveRecordingState
  elapsedSeconds: number
  title: string
  localSessionId: string
}

export interface ActiveRecordingStoreState extends ActiveRecording {
  activate: (localSessionId: string, title: string, state: ActiveRecordingState, elapsedSeconds: number) => void
  updateState: (state: ActiveRecordingState) => void
  updateTitle: (title: string) => void
  tick: () => void
  deactivate: () => void
}

export const activeRecordingDefaults: ActiveRecording = {
  isActive: false,
  state: 'idle',
  elapsedSeconds: 0,
  title: '',
  localSessionId: '',
}

export function createActiveRecordingStore() {
  return create<ActiveRecordingStoreState>()((set, get) => ({
    ...activeRecordingDefaults,
    activate: (localSessionId, title, state, elapsedSeconds) =>
      set({ isActive: true, localSessionId, title, state, elapsedSeconds }),
    updateState: (state) => set({ state }),
    updateTitle: (title) => set({ title }),
    tick: () => set({ elapsedSeconds: get().elapsedSeconds + 1 }),
    deactivate: () => set({ ...activeRecordingDefaults }),
  }))
}

export const useActiveRecordingStore = createActiveRecordingStore()
export const ActiveRecordingStore = useActiveRecordingStore

registerReset('active recording', () => useActiveRecordingStore.getState().deactivate())
