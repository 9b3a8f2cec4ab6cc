import type { TranscriptWord } from '../../sessions'

/** The base words with the voiced timings when the two lists match one for one; otherwise the voiced words. */
export function retimeTranscriptWords(
  base: readonly TranscriptWord[],
  voiced: readonly TranscriptWord[],
): TranscriptWord[] {
  if (base.length === 0 || base.length !== voiced.length) return [...voiced]
  return base.map((word, index) => ({ ...word, start: voiced[index]!.start, end: voiced[index]!.end }))
}
