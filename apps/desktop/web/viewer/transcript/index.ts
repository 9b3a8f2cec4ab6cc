export { toMilliseconds } from './transcriptTime'
export { escapeHtml, sanitizeCssColour } from './htmlText'
export { speakerKey, speakerNumberOf, speakerLabelNumber, speakersOf } from './speakers'
export {
  buildTranscriptHtml,
  wordTimingsOf,
  type TranscriptBuild,
  type TranscriptBuildOptions,
} from './buildTranscriptHtml'
export { splitSentences, type Sentence, type SentenceOptions } from './splitSentences'
export { findWordAt, TranscriptWordMarker } from './wordMarking'
export type { BuiltTranscript, TranscriptBlock, TranscriptWord, WordTiming } from './transcriptModel'
export { TranscriptPanel, type TranscriptPanelProps } from './TranscriptPanel'
export { PlaybackTranscriptPanel, type PlaybackTranscriptPanelProps } from './PlaybackTranscriptPanel'
export { SpeakersEditor, type SpeakersEditorProps } from './SpeakersEditor'
