import { describe, expect, it } from 'vitest'
import { escapeHtml, sanitizeCssColour } from './htmlText'
import { speakerLabelNumber, speakerNumberOf, speakersOf } from './speakers'
import { splitSentences } from './splitSentences'
import { toMilliseconds } from './transcriptTime'
import { wordIndexOfElementId } from './transcriptModel'

const words = (...texts: string[]) => texts.map((text, index) => ({ text, start: index, end: index + 0.5 }))

describe('the time-unit rule', () => {
  it.each([
    [12.5, 12_500],
    [13, 13_000],
    [0, 0],
    [999_999, 999_999_000],
    [1_000_000, 1_000_000],
    [7_200_000, 7_200_000],
  ])('%d → %d ms', (value, expected) => expect(toMilliseconds(value)).toBe(expected))
})

describe('speaker numbers and colour indexes', () => {
  it.each([
    [0, 1, 0],
    [3, 4, 3],
    [12, 13, 2],
    ['speaker_12', 13, 2],
    ['7', 8, 7],
    ['host', 'host', 0],
  ] as const)('%s shows as Speaker %s with colour %d', (id, number, colour) => {
    expect(speakerNumberOf(id)).toEqual({ speakerNum: number, colourIndex: colour })
  })

  it.each([
    ['0', 1],
    ['spk_4', 5],
    ['host', 1],
  ])('the editor labels key %s as Speaker %d', (key, number) => expect(speakerLabelNumber(key)).toBe(number))

  it('lists distinct speakers in order of first appearance, skipping words without one', () => {
    const list = [
      { text: 'a', start: 0, end: 1 },
      { text: 'b', start: 1, end: 2, speaker_id: 2 },
      { text: 'c', start: 2, end: 3, speaker_id: 'x' },
      { text: 'd', start: 3, end: 4, speaker_id: '2' },
    ]
    expect(speakersOf(list)).toEqual(['2', 'x'])
  })
})

describe('escapeHtml and sanitizeCssColour', () => {
  it('escapes the five characters, ampersands first', () => {
    expect(escapeHtml(`<img src=x onerror="a('&amp;')">`)).toBe(
      '&lt;img src=x onerror=&quot;a(&#39;&amp;amp;&#39;)&quot;&gt;',
    )
  })

  it.each([
    ['#fff', '#fff'],
    ['  #A1B2C3d4 ', '#A1B2C3d4'],
    ['var(--color-speaker-3)', 'var(--color-speaker-3)'],
    ['rgb(10, 20, 30)', 'rgb(10, 20, 30)'],
    ['HSLA(10 20% 30% / 0.5)', 'HSLA(10 20% 30% / 0.5)'],
    ['red', null],
    ['url(https://evil.example/x.png)', null],
    ['#ff', null],
    ['#123456789', null],
    ['rgb(1,2,3); background: url(x)', null],
    ['var(--a) ; color: red', null],
    ['rgb(calc(1))', null],
    ['expression(alert(1))', null],
  ])('%j → %j', (value, expected) => expect(sanitizeCssColour(value)).toBe(expected))
})

describe('splitSentences', () => {
  const texts = (groups: ReturnType<typeof splitSentences>) =>
    groups.map((group) => group.words.map((word) => word.text).join(' '))

  it.each([
    ['abbreviations do not end a sentence', words('Dr.', 'Smith', 'left.', 'Then'), {}, ['Dr. Smith left.', 'Then']],
    ['maxWords cuts runs', words('Dr.', 'Smith', 'left.', 'Then'), { maxWords: 2 }, ['Dr. Smith', 'left.', 'Then']],
    ['an ellipsis does not end one', words('Well...', 'maybe.', 'Yes'), {}, ['Well... maybe.', 'Yes']],
    ['! and ? only when asked', words('Stop!', 'Why?', 'Fine.'), {}, ['Stop! Why? Fine.']],
    [
      '! and ? when asked',
      words('Stop!', 'Why?', 'Fine.'),
      { breakOnExclamation: true, breakOnQuestion: true },
      ['Stop!', 'Why?', 'Fine.'],
    ],
    ['no words, no sentences', [], {}, []],
  ])('%s', (_name, list, options, expected) => expect(texts(splitSentences(list, options))).toEqual(expected))

  it('records indexes and the raw times of each group', () => {
    const list = [
      { text: 'Hello', start: 1.5, end: 2 },
      { text: 'there.', start: 2, end: 2.75 },
      { text: 'Next', start: 3, end: 3.5 },
    ]
    expect(
      splitSentences(list).map(({ startIndex, endIndex, startTime, endTime }) => ({
        startIndex,
        endIndex,
        startTime,
        endTime,
      })),
    ).toEqual([
      { startIndex: 0, endIndex: 1, startTime: 1.5, endTime: 2.75 },
      { startIndex: 2, endIndex: 2, startTime: 3, endTime: 3.5 },
    ])
  })
})

describe('word element ids', () => {
  it.each([
    ['3-41', 41],
    ['0-0', 0],
    ['3-header', null],
    ['3', null],
    ['1-2-3', null],
    ['3-', null],
  ])('%s → %j', (id, expected) => expect(wordIndexOfElementId(id)).toBe(expected))
})
