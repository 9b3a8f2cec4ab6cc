import { create } from 'zustand'
import { registerReset } from '../../core/stores'
import type { InstructorPhase, PreviewCredentials } from '../../core/records'

// The podium page's state, in memory only: nothing of it survives a restart.
export interface InstructorState {
  phase: InstructorPhase
  selectedPodiumId: string | null
  selectedPodiumHardwareId: string | null
  previewCredentials: PreviewCredentials | null
  /** The server session of the podium recording the page controls. */
  recordingId: string | null
  /** The title the next recording is given. */
  streamName: string
  /** True while the recording runs; false while paused or when there is none. */
  isRecording: boolean
  muted: boolean
  error: unknown
}

export interface InstructorActions {
  setPhase: (phase: InstructorPhase) => void
  selectPodium: (podiumId: string | null, hardwareId: string | null) => void
  setPreviewCredentials: (credentials: PreviewCredentials | null) => void
  setRecordingId: (recordingId: string | null) => void
  setIsRecording: (isRecording: boolean) => void
  setStreamName: (streamName: string) => void
  setMuted: (muted: boolean) => void
  toggleMuted: () => void
  setError: (error: unknown) => void
  reset: () => void
}

export const initialInstructorState: InstructorState = {
  phase: 'STANDBY',
  selectedPodiumId: null,
  selectedPodiumHardwareId: null,
  previewCredentials: null,
  recordingId: null,
  streamName: '',
  isRecording: false,
  muted: false,
  error: null,
}

export const useInstructorStore = create<InstructorState & InstructorActions>()((set) => ({
  ...initialInstructorState,
  setPhase: (phase) => set({ phase }),
  selectPodium: (selectedPodiumId, selectedPodiumHardwareId) => set({ selectedPodiumId, selectedPodiumHardwareId }),
  setPreviewCredentials: (previewCredentials) => set({ previewCredentials }),
  setRecordingId: (recordingId) => set({ recordingId }),
  setIsRecording: (isRecording) => set({ isRecording }),
  setStreamName: (streamName) => set({ streamName }),
  setMuted: (muted) => set({ muted }),
  toggleMuted: () => set((state) => ({ muted: !state.muted })),
  setError: (error) => set({ error }),
  reset: () => set(initialInstructorState),
}))
export const InstructorStore = useInstructorStore

registerReset('instructor', () => useInstructorStore.getState().reset())
