import type { HaltReason } from './recorderEngine'

/** What a recording screen says when its recording halts; a share the user ended needs no word. */
export const haltMessage = {
  'microphone-lost': 'toast.recordingMicrophoneLost',
  'chunk-not-kept': 'toast.recordingHalted',
  'recorder-stopped': 'toast.recordingStoppedByItself',
  'sharing-ended': null,
} as const satisfies Record<HaltReason, string | null>
