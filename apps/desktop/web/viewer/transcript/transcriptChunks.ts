/** A run of whole blocks of built transcript HTML, with the number of words in it. */
export interface TranscriptChunk {
  html: string
  words: number
}

// About a screenful of words first (some 650), then some 1,800 words a frame.
export const firstChunkChars = 24_000
export const laterChunkChars = 64_000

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
 * Cuts built transcript HTML into runs of whole blocks, each header kept with its block: the
 * first about `firstChars` long, each later one about `laterChars`. Word text is escaped, so
 * a paragraph's end and a word's start can only be the builder's own markup.
 */
export function splitTranscriptHtml(
  html: string,
  firstChars = firstChunkChars,
  laterChars = laterChunkChars,
): TranscriptChunk[] {
  const chunks: TranscriptChunk[] = []
  let start = 0
  while (start < html.length) {
    let cut = html.length
    let end = html.indexOf(paragraphEnd, start + (chunks.length === 0 ? firstChars : laterChars))
    while (end !== -1) {
      const after = end + paragraphEnd.length
      // Paragraphs do not nest: the nearest start before an end is the one it closes. Only a
      // block's end is a place to cut, never its header's.
      if (html.startsWith(blockStart, html.lastIndexOf(paragraphStart, end))) {
        cut = after
        break
      }
      end = html.indexOf(paragraphEnd, after)
    }
    const part = html.slice(start, cut)
    chunks.push({ html: part, words: countWords(part) })
    start = cut
  }
  return chunks
}
