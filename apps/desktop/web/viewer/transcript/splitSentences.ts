import type { TranscriptWord } from './transcriptModel'

export interface SentenceOptions {
  maxWords?: number
  breakOnExclamation?: boolean
  breakOnQuestion?: boolean
}

export interface Sentence {
  startIndex: number
  endIndex: number
  /** The raw times of the first and last word, before any unit conversion. */
  startTime: number
  endTime: number
  words: TranscriptWord[]
}

function endsSentence(text: string, options: SentenceOptions): boolean {
  // Three characters or fewer ending in "." are abbreviations ("Dr."), never a sentence's end.
  if (text.endsWith('.')) return text.length > 3 && text[text.length - 2] !== '.'
  if (text.endsWith('!')) return options.breakOnExclamation === true
  if (text.endsWith('?')) return options.breakOnQuestion === true
  return false
}

/** The words grouped into sentences, or into runs of at most `maxWords`. */
export function splitSentences(words: readonly TranscriptWord[], options: SentenceOptions = {}): Sentence[] {
  const sentences: Sentence[] = []
  let group: TranscriptWord[] = []
  let startIndex = 0
  words.forEach((word, index) => {
    if (group.length === 0) startIndex = index
    group.push(word)
    const full = options.maxWords !== undefined && group.length >= options.maxWords
    if (endsSentence(word.text, options) || full || index === words.length - 1) {
      sentences.push({ startIndex, endIndex: index, startTime: group[0]!.start, endTime: word.end, words: group })
      group = []
    }
  })
  return sentences
}
