import { describe, expect, it } from 'vitest'
import { buildTranscriptHtml } from './buildTranscriptHtml'
import { splitTranscriptHtml } from './transcriptChunks'

// 3,000 words, a sentence every 12 and a new speaker every 60.
const words = Array.from({ length: 3000 }, (_, index) => ({
  text: index % 12 === 11 ? `w${index}.` : `<w${index}>`,
  start: index * 0.4,
  end: index * 0.4 + 0.3,
  speaker_id: Math.floor(index / 60) % 3,
}))

const htmlOf = (showSpeakers: boolean, showTimestamps: boolean, list = words) =>
  buildTranscriptHtml(list, {
    showSpeakers,
    showTimestamps,
    speakerLabelTemplate: 'Speaker {{num}}',
    speakerNames: { '1': '</p><p class="transcript-block">' },
    speakerColours: {},
  }).html

describe('cutting a built transcript into parts', () => {
  it.each([
    { headers: 'labels and times', showSpeakers: true, showTimestamps: true },
    { headers: 'labels only', showSpeakers: true, showTimestamps: false },
    { headers: 'no headers', showSpeakers: false, showTimestamps: false },
  ])('cuts only between whole blocks, each header with its block ($headers)', ({ showSpeakers, showTimestamps }) => {
    const html = htmlOf(showSpeakers, showTimestamps)
    const chunks = splitTranscriptHtml(html, 2000, 8000)
    expect(chunks.length).toBeGreaterThan(5)
    expect(chunks.map((chunk) => chunk.html).join('')).toBe(html)
    expect(chunks.reduce((total, chunk) => total + chunk.words, 0)).toBe(words.length)
    const host = document.createElement('div')
    for (const chunk of chunks) {
      host.innerHTML = chunk.html
      // Whole paragraphs only, every block whole and every header followed by its own block.
      const paragraphs = [...host.children]
      expect(paragraphs.every((element) => element.tagName === 'P')).toBe(true)
      expect(paragraphs.at(-1)?.className).toBe('transcript-block')
      for (const [index, element] of paragraphs.entries())
        if (element.className === 'transcript-header')
          expect(paragraphs[index + 1]?.id).toBe(element.id.replace('-header', ''))
      expect(host.querySelectorAll('.transcript-block span[id]')).toHaveLength(chunk.words)
    }
    expect(chunks[0]!.html.length).toBeLessThan(chunks[1]!.html.length)
  })

  it('keeps a short transcript in one part, and an empty one in none', () => {
    const html = htmlOf(true, true, words.slice(0, 40))
    expect(splitTranscriptHtml(html)).toEqual([{ html, words: 40 }])
    expect(splitTranscriptHtml('')).toEqual([])
  })
})
