import { useMemo } from 'react'
import type { TranscriptWord } from '../transcript'
import { activeCueText, buildCaptionCues } from './captionCues'

/** The text of the cue showing at the time; cues are rebuilt only when the words change. */
export function useActiveCaption(words: readonly TranscriptWord[], timeMs: number): string {
  const cues = useMemo(() => buildCaptionCues(words), [words])
  return activeCueText(cues, timeMs)
}
