import { splitSentences, toMilliseconds, type TranscriptWord } from '../transcript'

export interface CaptionCue {
  text: string
  startMs: number
  endMs: number
}

export const maxCueWords = 10
/** A cue stays on screen this long after its end, unless the next one starts first. */
export const cueLingerMs = 200

/** Short sentence cues: a group ends at a sentence's end, "!" or "?", or after ten words. */
export function buildCaptionCues(words: readonly TranscriptWord[]): CaptionCue[] {
  return splitSentences(words, { maxWords: maxCueWords, breakOnExclamation: true, breakOnQuestion: true }).map(
    (group) => ({
      text: group.words
        .map((word) => word.text)
        .join(' ')
        .trim(),
      startMs: toMilliseconds(group.startTime),
      endMs: toMilliseconds(group.endTime),
    }),
  )
}

const pad = (value: number, digits: number) => String(value).padStart(digits, '0')

/** hh:mm:ss.mmm, hours never capped; negative times are 0. */
export function formatVttTimestamp(ms: number): string {
  const total = Math.max(0, Math.round(ms))
  const hours = Math.floor(total / 3_600_000)
  const minutes = Math.floor((total % 3_600_000) / 60_000)
  const seconds = Math.floor((total % 60_000) / 1000)
  return `${pad(hours, 2)}:${pad(minutes, 2)}:${pad(seconds, 2)}.${pad(total % 1000, 3)}`
}

/**
 * Cue text as WebVTT reads it: the words come from the server, so markup characters are
 * escaped (a "<" would open a tag, "-->" a timing line) and line breaks, which would end
 * the cue or the file's block, become blanks.
 */
export function vttCueText(text: string): string {
  return text.replace(/\s+/g, ' ').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
}

export function buildVttText(cues: readonly CaptionCue[]): string {
  const blocks = cues.map(
    (cue) => `${formatVttTimestamp(cue.startMs)} --> ${formatVttTimestamp(cue.endMs)}\n${vttCueText(cue.text)}`,
  )
  return ['WEBVTT', ...blocks].join('\n\n')
}

/** An object URL of the cues' WebVTT text; the caller revokes it. */
export function createVttUrl(cues: readonly CaptionCue[]): string {
  return URL.createObjectURL(new Blob([buildVttText(cues)], { type: 'text/vtt' }))
}

/** The text of the cue showing at the time, or "" (cues in transcript order). */
export function activeCueText(cues: readonly CaptionCue[], timeMs: number): string {
  let low = 0
  let high = cues.length - 1
  let found = -1
  while (low <= high) {
    const middle = (low + high) >> 1
    if (cues[middle]!.startMs <= timeMs) {
      found = middle
      low = middle + 1
    } else {
      high = middle - 1
    }
  }
  if (found < 0) return ''
  const cue = cues[found]!
  return timeMs > cue.endMs + cueLingerMs ? '' : cue.text
}
