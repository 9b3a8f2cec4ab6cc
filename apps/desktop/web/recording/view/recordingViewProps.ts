import type { SelectionToolbarProps } from '../../writing'
import type { HaltReason } from '../engine/recorderEngine'
import type { RecordingChunkCallback, RecordingStateCallback, RecoveredRecording } from '../engine/recordingTypes'

/** What a save hands back besides the recording: the bookmarks taken and the slide file chosen. */
export interface RecordingSaveExtras {
  /** Seconds, in the order taken. */
  bookmarkTimestamps: number[]
  supplementaryFiles: File[]
}

export interface CollaborationConfig {
  serverUrl: string
  userName: string
}

export type RecordingFinish = (
  title: string,
  audioBlob: Blob,
  durationMs: number,
  localSessionId: string,
  onProgress: (partsDone: number, partsTotal: number) => void,
  extras: RecordingSaveExtras,
) => Promise<void>

export interface RecordingViewProps {
  localSessionId: string
  collaboration?: CollaborationConfig
  onFinish: RecordingFinish
  /** Called after the engine has thrown the recording away; the page clears what it kept. */
  onDiscard: () => Promise<void> | void
  onRecordingChunkAvailable?: RecordingChunkCallback
  /** The recording stopped before it was finished; what was recorded is kept for saving. */
  onRecordingHalted?: (reason: HaltReason, error: Error | null) => void
  onRecordingStartFailed?: () => void
  recoveredSession?: RecoveredRecording
  onRecordingStateChange?: RecordingStateCallback
  getBackgroundTitle?: () => string | undefined
  onConvertSlides?: (file: File) => Promise<string>
  /** The writing tools offered over text selected in the notes. */
  onDefine?: SelectionToolbarProps['onDefine']
  onSimplify?: SelectionToolbarProps['onSimplify']
  onRewrite?: SelectionToolbarProps['onRewrite']
  onProofread?: SelectionToolbarProps['onProofread']
  onGetLiveCaptionToken?: () => Promise<string>
  onNavigateHome: () => void
  saveLocked?: boolean
  onDiscardConfirmOpen?: () => void
}
