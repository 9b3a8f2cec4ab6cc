import { describe, expect, it } from 'vitest'
import type { TranscriptWord } from '../transcript'
import { activeCueText, buildCaptionCues, buildVttText, formatVttTimestamp, type CaptionCue } from './captionCues'

const spoken = (texts: string[], from = 0, step = 0.5): TranscriptWord[] =>
  texts.map((text, index) => ({ text, start: from + index * step, end: from + index * step + 0.4 }))
const wordCounts = (cues: CaptionCue[]) => cues.map((cue) => cue.text.split(' ').length)

describe('caption cues from transcript words', () => {
  it.each([
    ['23 words without punctuation', spoken(Array.from({ length: 23 }, (_, index) => `w${index}`)), [10, 10, 3]],
    ['"!" and "?" end a cue', spoken(['Stop!', 'Why?', 'Because', 'so']), [1, 1, 2]],
    ['a three-character word ending in a full stop does not', spoken(['see', 'Dr.', 'Who', 'now']), [4]],
    ['a four-character abbreviation does', spoken(['like', 'e.g.', 'this', 'one']), [2, 2]],
    ['a sentence ends a cue before ten words', spoken(['One', 'two', 'three.', 'Four', 'five']), [3, 2]],
    ['no words give no cues', [], []],
  ])('%s', (_, words, counts) => {
    const cues = buildCaptionCues(words)
    expect(wordCounts(cues)).toEqual(counts)
    for (const cue of cues) expect(cue.text.split(' ').length).toBeLessThanOrEqual(10)
  })

  it('times a cue from its first word start to its last word end, in either unit', () => {
    expect(
      buildCaptionCues([
        { text: 'Hello', start: 1.5, end: 2 },
        { text: 'there.', start: 2.1, end: 3.2 },
      ]),
    ).toEqual([{ text: 'Hello there.', startMs: 1500, endMs: 3200 }])
    expect(buildCaptionCues([{ text: 'Late', start: 2_000_000, end: 2_000_400 }])).toEqual([
      { text: 'Late', startMs: 2_000_000, endMs: 2_000_400 },
    ])
  })
})

describe('WebVTT text', () => {
  it.each([
    [1500, '00:00:01.500'],
    [3200, '00:00:03.200'],
    [36_000_000, '10:00:00.000'],
    [-40, '00:00:00.000'],
    [61_000.6, '00:01:01.001'],
    [400_000_000, '111:06:40.000'],
  ])('%d ms is written %s', (ms, text) => {
    expect(formatVttTimestamp(ms)).toBe(text)
  })

  it('is the header and the cues, separated by empty lines, nothing after the last text', () => {
    const cues = [
      { text: 'Hello there.', startMs: 1500, endMs: 3200 },
      { text: 'Bye', startMs: 3300, endMs: 4000 },
    ]
    expect(buildVttText(cues)).toBe(
      'WEBVTT\n\n00:00:01.500 --> 00:00:03.200\nHello there.\n\n00:00:03.300 --> 00:00:04.000\nBye',
    )
    expect(buildVttText([])).toBe('WEBVTT')
  })

  it.each([
    ['markup stays text', '<b>bold</b> & <c.x>', '&lt;b&gt;bold&lt;/b&gt; &amp; &lt;c.x&gt;'],
    ['a timing arrow cannot start another cue', 'a --> b', 'a --&gt; b'],
    [
      'line breaks cannot end the cue or forge a block',
      'one\n\n00:00:00.000 --> 00:00:09.000\nforged',
      'one 00:00:00.000 --&gt; 00:00:09.000 forged',
    ],
    ['a carriage return is a blank too', 'one\r\ntwo', 'one two'],
    ['entities are not taken as written', '&lt;', '&amp;lt;'],
  ])('escapes cue text from the server: %s', (_, text, written) => {
    const vtt = buildVttText([{ text, startMs: 0, endMs: 1000 }])
    expect(vtt).toBe(`WEBVTT\n\n00:00:00.000 --> 00:00:01.000\n${written}`)
    expect(vtt.split('\n')).toHaveLength(4)
  })
})

describe('the cue showing at a time', () => {
  const cues: CaptionCue[] = [
    { text: 'first', startMs: 1000, endMs: 3200 },
    { text: 'second', startMs: 3300, endMs: 5000 },
    { text: 'third', startMs: 8000, endMs: 9000 },
  ]
  it.each([
    [999, ''],
    [1000, 'first'],
    [3200, 'first'],
    [3299, 'first'],
    [3300, 'second'],
    [5200, 'second'],
    [5201, ''],
    [7999, ''],
    [9000, 'third'],
    [9201, ''],
  ])('at %d ms: "%s"', (timeMs, text) => {
    expect(activeCueText(cues, timeMs)).toBe(text)
  })

  it('keeps a cue 200 ms past its end until the next one starts, and shows nothing without cues', () => {
    const one = [{ text: 'only', startMs: 0, endMs: 3200 }]
    expect(activeCueText(one, 3350)).toBe('only')
    expect(activeCueText(one, 3401)).toBe('')
    expect(activeCueText([], 100)).toBe('')
  })
})
