import type { RefObject } from 'react'
import type { Bookmark, QuizItem } from '../../core/records'
import type { CollaborationConfig } from '../../notes'
import type { SessionUpload, TranscriptWord } from '../../sessions'
import type { UploadProgress } from '../../uploads'
import type { DefineResult, OnText, SelectionToolbarProps } from '../../writing'
import type { BookmarkActions } from '../page/useOptimisticBookmarks'
import type { BuiltTranscript } from '../transcript'
import type { TranscriptSwitches } from '../panels/TileControls'
import type { ReadingVoiceStatus, SynthesizeForReading } from '../voices'
import type { PopoutController } from '../popout/usePopoutPanels'

export interface SessionViewerSession {
  sessionId: string
  /** The personal notes' room when it is not the session's own. */
  sharedSessionId: string | null
  title: string
  abstract: string | null
  keywords: string[] | null
  quiz: QuizItem[] | null
  transcript: TranscriptWord[]
  audioUrl: string | null
  /** The upload holding the session's recording. */
  recordingUploadId: string | null
  isVideo: boolean
  isPdf: boolean
  pdfUrl: string | null
  duration: number | null
  createdAt: string | null
  updatedAt: string | null
  isPodium: boolean
  uploads: SessionUpload[]
  loading: boolean
  error: string | null
}

export interface SessionFeatures {
  hasProNotes?: boolean
  onRequestProNotes?: () => void
  onDefineText?: (text: string, signal: AbortSignal) => Promise<DefineResult>
  onSimplifyText?: (text: string, onText: OnText, signal: AbortSignal) => Promise<{ simplifiedText: string }>
  onRewriteText?: SelectionToolbarProps['onRewrite']
  onProofreadText?: (text: string, onText: OnText, signal: AbortSignal) => Promise<{ correctedText: string }>
  showStudyAssistant?: boolean
  showQuiz?: boolean
  showNotes?: boolean
  readingVoiceGenerating?: boolean
  currentReadingVoiceName?: string | null
  readingVoiceTriggerRef?: RefObject<HTMLButtonElement | null>
  onChangeReadingVoice?: () => void
  readingVoiceName?: string | null
  readingVoiceStatus?: ReadingVoiceStatus
  onRequestReadingVoice?: () => boolean
  onUseOriginalAudio?: () => boolean
  onReadAloud?: SynthesizeForReading
}

export interface SessionViewerProps {
  session: SessionViewerSession
  bookmarks: BookmarkActions
  speakers: {
    names: Record<string, string>
    colours: Record<string, string>
    onRename: (speakerId: string, name: string) => void
    onRecolour: (speakerId: string, colour: string) => void
  }
  supplements: {
    onUpload: (file: File, onProgress: UploadProgress) => Promise<string>
    onDelete: (uploadId: string) => Promise<void>
    onDownload: (uploadId: string) => Promise<string>
  }
  cache?: {
    transcript: BuiltTranscript | null
    onTranscriptBuilt: (html: string, wordTimestamps: unknown[], detectedSpeakers: string[]) => void
    waveformPeaks: { peaks: Float32Array; duration: number } | null
    onWaveformPeaksComputed: (peaks: Float32Array, duration: number) => void
  }
  transcriptSwitches: TranscriptSwitches
  onTranscriptSwitchesChange: (switches: TranscriptSwitches) => void
  features?: SessionFeatures
  noteTaker?: { enabled?: boolean; orderId?: string | null; onSubmit?: (orderId: string) => Promise<void> }
  collaboration?: CollaborationConfig
  readOnlyMode: boolean
  onBack: () => void
  onRenameTitle?: (title: string) => Promise<void>
  /** This session's pop-out windows (desktop host). */
  popout?: PopoutController
}

export type { Bookmark }
