export type { TranscriptWord } from '../../sessions'

export interface TranscriptBlockWord {
  globalIndex: number
  startMs: number
  endMs: number
}

/** One paragraph of the transcript, headed by its speaker when it has one. */
export interface TranscriptBlock {
  blockIndex: number
  speakerId: number | string | null
  speakerNum: number | string | null
  speakerTime: string
  speakerColourIndex: number
  wordTimestamps: TranscriptBlockWord[]
}

/** One word of a built transcript, in transcript order, with the block that holds it. */
export interface WordTiming {
  globalIndex: number
  startMs: number
  endMs: number
  blockIndex: number
}

export interface BuiltTranscript {
  html: string
  wordTimestamps: WordTiming[]
  detectedSpeakers: string[]
}

/** Block paragraph, header and word ids: the panel finds elements only through these. */
export const blockElementId = (blockIndex: number) => String(blockIndex)
export const headerElementId = (blockIndex: number) => `${blockIndex}-header`
export const wordElementId = (blockIndex: number, globalIndex: number) => `${blockIndex}-${globalIndex}`

/** The global index of a word element's id ("block-index"), or null for any other id. */
export function wordIndexOfElementId(id: string): number | null {
  const parts = id.split('-')
  if (parts.length !== 2 || parts[1] === '' || !/^\d+$/.test(parts[1]!)) return null
  return Number(parts[1])
}
