import type { RecordingChunkCallback } from '../engine/recordingTypes'
import type { RecordingSaveExtras } from '../view/recordingViewProps'
import type { SystemAudioSource } from './systemAudioBridge'

export interface ScreenRecordingViewProps {
  onFinish: (
    title: string,
    recording: Blob,
    durationMs: number,
    onProgress: (current: number, total: number) => void,
    extras: RecordingSaveExtras,
  ) => Promise<void>
  onDiscard: () => void
  onStartSystemAudio?: (context: AudioContext) => Promise<SystemAudioSource | null>
  onStopSystemAudio?: () => void
  onActiveChange?: (active: boolean) => void
  leaveConfirmOpen?: boolean
  onLeaveConfirm?: () => void
  onLeaveCancel?: () => void
  checkSystemAudioPermission?: () => Promise<boolean>
  onOpenSystemAudioSettings?: () => void
  /** Every chunk in order, the next after this one has settled; a rejection halts the recording. */
  onRecordingChunkAvailable?: RecordingChunkCallback
  /** The view has gone and its recorder has handed over its last chunk. */
  onRecorderReleased?: () => void
}
