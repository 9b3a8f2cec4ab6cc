// STAND-IN until the transcript panel lands: the words as plain text, a click seeks to a word.
import type { TranscriptWord } from '../../sessions'

export interface BuiltTranscript {
  html: string
  wordTimestamps: unknown[]
  detectedSpeakers: string[]
}

export interface PlaybackTranscriptPanelProps {
  abstract: string | null
  keywords: string[] | null
  transcript: TranscriptWord[]
  showSpeakers: boolean
  showTimestamps: boolean
  autoScroll: boolean
  abstractOpen: boolean
  onAbstractOpenChange: (open: boolean) => void
  onAutoScrollChange: (on: boolean) => void
  onSeek: (timeMs: number) => void
  speakerNames: Record<string, string>
  speakerColours: Record<string, string>
  cachedTranscript?: BuiltTranscript | null
  onTranscriptBuilt?: (html: string, wordTimestamps: unknown[], detectedSpeakers: string[]) => void
  voiceGenerating?: boolean
}

/** A time below 1,000,000 is seconds, from there on milliseconds. */
export function toMilliseconds(time: number): number {
  return time < 1_000_000 ? time * 1000 : time
}

export function PlaybackTranscriptPanel({ abstract, transcript, onSeek }: PlaybackTranscriptPanelProps) {
  return (
    <div className="h-full overflow-auto p-3 text-sm" data-standin="transcript">
      {abstract && <p className="mb-2 italic">{abstract}</p>}
      <p>
        {transcript.map((word, index) => (
          <span key={index} data-word-index={index} onClick={() => onSeek(toMilliseconds(word.start))}>
            {word.text}{' '}
          </span>
        ))}
      </p>
    </div>
  )
}

export interface SpeakersEditorProps {
  speakers: string[]
  speakerNames: Record<string, string>
  speakerColours: Record<string, string>
  speakerLabel: (speakerId: string) => string
  colourOptions: readonly string[]
  onRenameSpeaker: (speakerId: string, name: string) => void
  onColourSpeaker: (speakerId: string, colour: string) => void
}

export function SpeakersEditor({ speakers, speakerNames, speakerLabel, onRenameSpeaker }: SpeakersEditorProps) {
  return (
    <div className="flex flex-col gap-1" data-standin="speakers-editor">
      {speakers.map((id) => (
        <input
          key={id}
          aria-label={speakerLabel(id)}
          defaultValue={speakerNames[id] ?? ''}
          placeholder={speakerLabel(id)}
          onBlur={(event) => onRenameSpeaker(id, event.target.value)}
        />
      ))}
    </div>
  )
}
