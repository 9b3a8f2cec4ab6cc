import { describe, expect, it } from 'vitest'
import { buildTranscriptHtml, wordTimingsOf, type TranscriptBuildOptions } from './buildTranscriptHtml'
import { splitTranscriptHtml, transcriptChunks, type TranscriptSource } from './transcriptChunks'

// 3,000 words, a sentence every 12 and a new speaker every 60; a name that looks like markup.
const words = Array.from({ length: 3000 }, (_, index) => ({
  text: index % 12 === 11 ? `w${index}.` : `<w${index}>`,
  start: index * 0.4,
  end: index * 0.4 + 0.3,
  speaker_id: Math.floor(index / 60) % 3,
}))

const optionsWith = (showSpeakers: boolean, showTimestamps: boolean): TranscriptBuildOptions => ({
  showSpeakers,
  showTimestamps,
  speakerLabelTemplate: 'Speaker {{num}}',
  speakerNames: { '1': '</p><p class="transcript-block">' },
  speakerColours: {},
})

/** Every run of a source, cut at about `chars`. */
function allChunks(source: TranscriptSource, chars: number) {
  const chunks = transcriptChunks(source)
  const runs = []
  for (let run = chunks.next(chars); run; run = chunks.next(chars)) runs.push(run)
  expect(chunks.done).toBe(true)
  return { runs, detectedSpeakers: chunks.detectedSpeakers }
}

/** Whole paragraphs only, ending with a block, every header followed by its own block. */
function expectWholeBlocks(html: string, words: number) {
  const host = document.createElement('div')
  host.innerHTML = html
  const paragraphs = [...host.children]
  expect(paragraphs.every((element) => element.tagName === 'P')).toBe(true)
  expect(paragraphs.at(-1)?.className).toBe('transcript-block')
  for (const [index, element] of paragraphs.entries())
    if (element.className === 'transcript-header')
      expect(paragraphs[index + 1]?.id).toBe(element.id.replace('-header', ''))
  expect(host.querySelectorAll('.transcript-block span[id]')).toHaveLength(words)
}

const switches = [
  { headers: 'labels and times', showSpeakers: true, showTimestamps: true },
  { headers: 'labels only', showSpeakers: true, showTimestamps: false },
  { headers: 'no headers', showSpeakers: false, showTimestamps: false },
]

describe('a transcript a run of blocks at a time', () => {
  describe.each(switches)('($headers)', ({ showSpeakers, showTimestamps }) => {
    const options = optionsWith(showSpeakers, showTimestamps)
    const whole = buildTranscriptHtml(words, options)
    const cached = {
      html: whole.html,
      wordTimestamps: wordTimingsOf(whole.blocks),
      detectedSpeakers: whole.detectedSpeakers,
    }

    it.each([
      { from: 'words built as they go', source: { kind: 'words', words, options } as const },
      { from: 'a cached build cut up', source: { kind: 'cached', built: cached } as const },
    ])('from $from: whole blocks that make the whole build', ({ source }) => {
      const { runs, detectedSpeakers } = allChunks(source, 4000)
      expect(runs.length).toBeGreaterThan(5)
      expect(runs.map((run) => run.html).join('')).toBe(whole.html)
      expect(runs.flatMap((run) => run.timings)).toEqual(cached.wordTimestamps)
      expect(detectedSpeakers).toEqual(whole.detectedSpeakers)
      for (const run of runs) {
        expectWholeBlocks(run.html, run.timings.length)
        expect(run.html.length).toBeGreaterThanOrEqual(run === runs.at(-1) ? 1 : 4000)
      }
    })

    it('cuts built HTML the same way, a shorter first run', () => {
      const chunks = splitTranscriptHtml(whole.html, 2000, 8000)
      expect(chunks.map((chunk) => chunk.html).join('')).toBe(whole.html)
      expect(chunks.reduce((total, chunk) => total + chunk.words, 0)).toBe(words.length)
      for (const chunk of chunks) expectWholeBlocks(chunk.html, chunk.words)
      expect(chunks[0]!.html.length).toBeLessThan(chunks[1]!.html.length)
    })
  })

  it('keeps a short transcript in one run, and an empty one in none', () => {
    const options = optionsWith(true, true)
    const html = buildTranscriptHtml(words.slice(0, 40), options).html
    expect(splitTranscriptHtml(html)).toEqual([{ html, words: 40 }])
    expect(allChunks({ kind: 'words', words: words.slice(0, 40), options }, 24_000).runs).toHaveLength(1)
    expect(splitTranscriptHtml('')).toEqual([])
    expect(allChunks({ kind: 'words', words: [], options }, 24_000).runs).toEqual([])
  })
})
