import { splitSentences } from '../transcript/splitSentences'
import { toMilliseconds } from '../transcript/transcriptTime'
import type { TranscriptWord } from '../transcript/transcriptModel'

/** The word whose start is nearest to the time (the earlier one on a tie; 0 for no words). */
export function findNearestWordIndex(words: readonly TranscriptWord[], timeMs: number): number {
  let nearest = 0
  let best = Number.POSITIVE_INFINITY
  words.forEach((word, index) => {
    const distance = Math.abs(toMilliseconds(word.start) - timeMs)
    if (distance < best) {
      best = distance
      nearest = index
    }
  })
  return nearest
}

/** What a new bookmark at the playback time is created with. */
export function placeBookmark(
  words: readonly TranscriptWord[],
  timeMs: number,
): { timestamp: number; wordIndex: number } {
  return { timestamp: Math.round(timeMs), wordIndex: findNearestWordIndex(words, timeMs) }
}

export interface BookmarkExcerpt {
  text: string
  displayTimeMs: number
}

/** The sentence that holds the bookmark's word, and that word's start. */
export function findBookmarkExcerpt(
  words: readonly TranscriptWord[],
  wordIndex: number | null,
): BookmarkExcerpt | null {
  if (wordIndex === null || wordIndex < 0 || wordIndex >= words.length) return null
  const word = words[wordIndex]!
  const sentence = splitSentences(words).find((group) => group.startIndex <= wordIndex && wordIndex <= group.endIndex)
  const text = sentence
    ? sentence.words
        .map((entry) => entry.text)
        .join(' ')
        .trim()
    : word.text
  return { text, displayTimeMs: toMilliseconds(word.start) }
}
