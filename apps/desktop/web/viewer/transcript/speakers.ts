import type { TranscriptWord } from '../../sessions'

export type SpeakerId = number | string

export function speakerKey(speakerId: SpeakerId): string {
  return String(speakerId)
}

/** The number a speaker is shown with (or its own name) and the index of its colour class. */
export function speakerNumberOf(speakerId: SpeakerId): { speakerNum: number | string; colourIndex: number } {
  if (typeof speakerId === 'number') return { speakerNum: speakerId + 1, colourIndex: speakerId % 10 }
  const digits = /(\d+)$/.exec(speakerId)?.[1]
  if (digits === undefined) return { speakerNum: speakerId, colourIndex: 0 }
  const base = Number(digits)
  return { speakerNum: base + 1, colourIndex: base % 10 }
}

/** The default label's number of a speaker key: its trailing digits + 1, else 1. */
export function speakerLabelNumber(key: string): number {
  const digits = /(\d+)$/.exec(key)?.[1]
  return digits === undefined ? 1 : Number(digits) + 1
}

/** Distinct speaker keys of the words, in order of first appearance. */
export function speakersOf(words: readonly TranscriptWord[]): string[] {
  const seen = new Set<string>()
  for (const word of words) if (word.speaker_id !== undefined) seen.add(speakerKey(word.speaker_id))
  return [...seen]
}
