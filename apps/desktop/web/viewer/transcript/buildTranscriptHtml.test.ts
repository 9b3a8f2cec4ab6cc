import { describe, expect, it } from 'vitest'
import { buildTranscriptHtml, wordTimingsOf, type TranscriptBuildOptions } from './buildTranscriptHtml'
import type { TranscriptWord } from './transcriptModel'

const options: TranscriptBuildOptions = {
  showSpeakers: true,
  showTimestamps: true,
  speakerLabelTemplate: 'Speaker {{num}}',
  speakerNames: {},
  speakerColours: {},
}
const nbsp4 = '\u00a0'.repeat(4)

function words(count: number, extra: Partial<TranscriptWord> = {}, fullStops: number[] = []): TranscriptWord[] {
  return Array.from({ length: count }, (_, index) => ({
    text: fullStops.includes(index + 1) ? `word${index + 1}.` : `word${index + 1}`,
    start: index,
    end: index + 0.5,
    ...extra,
  }))
}

const document = (html: string) => {
  const root = window.document.createElement('div')
  root.innerHTML = html
  return root
}
const blockSizes = (html: string) =>
  [...document(html).querySelectorAll('.transcript-block')].map((block) => block.children.length)
const headers = (html: string) =>
  [...document(html).querySelectorAll('.transcript-header')].map((header) => header.textContent)

describe('building the transcript', () => {
  it('gives nothing for no words', () => {
    expect(buildTranscriptHtml([], options)).toEqual({ html: '', blocks: [], detectedSpeakers: [] })
  })

  it('closes a block at the first full stop after 20 words, never at an ellipsis', () => {
    const list = words(25, { speaker_id: 0 }, [19, 23])
    expect(blockSizes(buildTranscriptHtml(list, options).html)).toEqual([23, 2])
    const dots = words(25, { speaker_id: 0 }).map((word, index) => (index === 21 ? { ...word, text: '...' } : word))
    expect(blockSizes(buildTranscriptHtml(dots, options).html)).toEqual([25])
    const lone = words(25, { speaker_id: 0 }).map((word, index) => (index === 21 ? { ...word, text: '.' } : word))
    expect(blockSizes(buildTranscriptHtml(lone, options).html)).toEqual([22, 3])
  })

  it('closes a block at a change of speaker, whatever its length; words without a speaker keep it', () => {
    const list: TranscriptWord[] = [
      { text: 'Hi', start: 0, end: 1, speaker_id: 0 },
      { text: 'there', start: 1, end: 2 },
      { text: 'Hello', start: 62, end: 63, speaker_id: 'spk_12' },
      { text: 'again', start: 63, end: 64, speaker_id: 0 },
    ]
    const built = buildTranscriptHtml(list, options)
    expect(blockSizes(built.html)).toEqual([2, 1, 1])
    expect(headers(built.html)).toEqual([
      `Speaker 1${nbsp4}-${nbsp4}0:00`,
      `Speaker 13${nbsp4}-${nbsp4}1:02`,
      `Speaker 1${nbsp4}-${nbsp4}1:03`,
    ])
    expect(built.detectedSpeakers).toEqual(['0', 'spk_12'])
    expect(built.blocks.map((block) => block.speakerColourIndex)).toEqual([0, 2, 0])
  })

  it.each([
    ['both flags', { showSpeakers: true, showTimestamps: true }, [`Speaker 1${nbsp4}-${nbsp4}0:00`]],
    ['labels only', { showSpeakers: true, showTimestamps: false }, ['Speaker 1']],
    ['timestamps only', { showSpeakers: false, showTimestamps: true }, ['0:00']],
    ['neither', { showSpeakers: false, showTimestamps: false }, []],
  ])('headers with %s', (_name, flags, expected) => {
    expect(headers(buildTranscriptHtml(words(3, { speaker_id: 0 }), { ...options, ...flags }).html)).toEqual(expected)
  })

  it('has no headers at all without speakers, even with both flags on', () => {
    expect(headers(buildTranscriptHtml(words(30), options).html)).toEqual([])
  })

  it('names and colours speakers from the maps; refused colours fall back to the class', () => {
    const list = [
      { text: 'a', start: 0, end: 1, speaker_id: 0 },
      { text: 'b', start: 1, end: 2, speaker_id: 1 },
      { text: 'c', start: 2, end: 3, speaker_id: 2 },
    ]
    const html = buildTranscriptHtml(list, {
      ...options,
      showTimestamps: false,
      speakerNames: { '0': '<b>Ada</b>' },
      speakerColours: { '0': '#abc', '1': 'url(javascript:alert(1))', '2': 'var(--color-speaker-3)' },
    }).html
    const labels = [...document(html).querySelectorAll('.transcript-header span')] as HTMLElement[]
    expect(labels.map((label) => [label.textContent, label.getAttribute('style'), label.className])).toEqual([
      ['<b>Ada</b>', 'color: #abc; font-weight: 600', ''],
      ['Speaker 2', 'font-weight: 600', 'text-surface-white'],
      ['Speaker 3', 'color: var(--color-speaker-3); font-weight: 600', ''],
    ])
    expect(html).not.toContain('<b>')
    expect(html).not.toContain('javascript')
  })

  it('shows a word that is a tag as its text, and gives every word an id and a trailing blank', () => {
    const list = [
      { text: '<script>alert(1)</script>', start: 0, end: 1 },
      { text: 'ok', start: 1_000_000, end: 1_000_500 },
    ]
    const built = buildTranscriptHtml(list, options)
    const root = document(built.html)
    expect(root.querySelector('script')).toBeNull()
    expect([...root.querySelectorAll('span')].map((span) => [span.id, span.textContent])).toEqual([
      ['0-0', '<script>alert(1)</script> '],
      ['0-1', 'ok '],
    ])
    expect(root.querySelector('p')!.id).toBe('0')
    expect(wordTimingsOf(built.blocks)).toEqual([
      { globalIndex: 0, startMs: 0, endMs: 1000, blockIndex: 0 },
      { globalIndex: 1, startMs: 1_000_000, endMs: 1_000_500, blockIndex: 0 },
    ])
  })
})
