import { useMemo } from 'react'
import type { TranscriptSource } from './transcriptChunks'
import type { BuiltTranscript, TranscriptWord } from './transcriptModel'

export interface TranscriptBuildInputs {
  transcript: readonly TranscriptWord[]
  showSpeakers: boolean
  showTimestamps: boolean
  speakerLabelTemplate: string
  speakerNames: Readonly<Record<string, string>>
  speakerColours: Readonly<Record<string, string>>
  cachedTranscript?: BuiltTranscript | null
}

/**
 * What the panel shows: the cached build when it has HTML, else the words to build with these
 * options; null when there is nothing to show. A new value on any change of the inputs.
 */
export function useTranscriptBuild(inputs: TranscriptBuildInputs): TranscriptSource | null {
  const {
    transcript,
    showSpeakers,
    showTimestamps,
    speakerLabelTemplate,
    speakerNames,
    speakerColours,
    cachedTranscript,
  } = inputs
  return useMemo(() => {
    if (cachedTranscript?.html) return { kind: 'cached', built: cachedTranscript }
    if (transcript.length === 0) return null
    return {
      kind: 'words',
      words: transcript,
      options: { showSpeakers, showTimestamps, speakerLabelTemplate, speakerNames, speakerColours },
    }
  }, [transcript, showSpeakers, showTimestamps, speakerLabelTemplate, speakerNames, speakerColours, cachedTranscript])
}
