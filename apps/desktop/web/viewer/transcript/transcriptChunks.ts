import { TranscriptHtmlBuilder, type TranscriptBuildOptions } from './buildTranscriptHtml'
import type { BuiltTranscript, TranscriptWord, WordTiming } from './transcriptModel'

/** A run of whole blocks of transcript HTML, with the timings of its words in order. */
export interface TranscriptChunk {
  html: string
  timings: WordTiming[]
}

// About a screenful of words first (some 650), then some 1,800 words a frame.
export const firstChunkChars = 24_000
export const laterChunkChars = 64_000

/** What the panel shows: a build it was handed, or words to build. */
export type TranscriptSource =
  | { kind: 'cached'; built: BuiltTranscript }
  | { kind: 'words'; words: readonly TranscriptWord[]; options: TranscriptBuildOptions }

/** Hands out a transcript's HTML a run of blocks at a time. */
export interface TranscriptChunks {
  /** The next run, at least `chars` long unless the transcript ends first; null once all are out. */
  next(chars: number): TranscriptChunk | null
  readonly done: boolean
  /** The speakers of the blocks handed out so far, in order of their first block. */
  readonly detectedSpeakers: readonly string[]
}

const paragraphEnd = '</p>'
const paragraphStart = '<p class="'
const blockStart = '<p class="transcript-block"'
const wordStart = '<span id="'

function countWords(html: string): number {
  let count = 0
  for (let at = html.indexOf(wordStart); at !== -1; at = html.indexOf(wordStart, at + wordStart.length)) count += 1
  return count
}

/**
 * Where a run of whole blocks that starts at `start` and is at least `chars` long ends: after
 * the first block end past that length, or the end of the HTML. Word text is escaped, so a
 * paragraph's end and a word's start can only be the builder's own markup; paragraphs do not
 * nest, so the nearest start before an end is the one it closes, and a header's end is no cut.
 */
function nextCut(html: string, start: number, chars: number): number {
  let end = html.indexOf(paragraphEnd, start + chars)
  while (end !== -1) {
    if (html.startsWith(blockStart, html.lastIndexOf(paragraphStart, end))) return end + paragraphEnd.length
    end = html.indexOf(paragraphEnd, end + paragraphEnd.length)
  }
  return html.length
}

/** Built HTML cut into runs of whole blocks, each header kept with its block. */
export function splitTranscriptHtml(
  html: string,
  firstChars = firstChunkChars,
  laterChars = laterChunkChars,
): { html: string; words: number }[] {
  const chunks: { html: string; words: number }[] = []
  for (let start = 0; start < html.length;) {
    const cut = nextCut(html, start, chunks.length === 0 ? firstChars : laterChars)
    const part = html.slice(start, cut)
    chunks.push({ html: part, words: countWords(part) })
    start = cut
  }
  return chunks
}

function cachedChunks(built: BuiltTranscript): TranscriptChunks {
  let start = 0
  let words = 0
  return {
    next(chars) {
      if (start >= built.html.length) return null
      const cut = nextCut(built.html, start, chars)
      const html = built.html.slice(start, cut)
      const count = countWords(html)
      const timings = built.wordTimestamps.slice(words, words + count)
      start = cut
      words += count
      return { html, timings }
    },
    get done() {
      return start >= built.html.length
    },
    detectedSpeakers: built.detectedSpeakers,
  }
}

function builtChunks(words: readonly TranscriptWord[], options: TranscriptBuildOptions): TranscriptChunks {
  const builder = new TranscriptHtmlBuilder(words, options)
  return {
    next(chars) {
      if (builder.done) return null
      const { html, blocks } = builder.next(chars)
      const timings = blocks.flatMap((block) =>
        block.wordTimestamps.map((word) => ({ ...word, blockIndex: block.blockIndex })),
      )
      return { html, timings }
    },
    get done() {
      return builder.done
    },
    detectedSpeakers: builder.detectedSpeakers,
  }
}

/** The source's HTML a run at a time: a cached build cut up, or words built a run at a time. */
export function transcriptChunks(source: TranscriptSource): TranscriptChunks {
  return source.kind === 'cached' ? cachedChunks(source.built) : builtChunks(source.words, source.options)
}
