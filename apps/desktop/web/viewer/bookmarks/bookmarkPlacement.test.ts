import { describe, expect, it } from 'vitest'
import { findBookmarkExcerpt, findNearestWordIndex, placeBookmark } from './bookmarkPlacement'

const at = (...starts: number[]) => starts.map((start, index) => ({ text: `w${index}`, start, end: start + 0.3 }))

describe('placing a new bookmark on the nearest word', () => {
  it.each([
    ['the nearer start wins', at(82.9, 83.6), 83_456.7, 1],
    ['the earlier word on a tie', at(1, 3), 2000, 0],
    ['before the first word', at(5, 6), 0, 0],
    ['after the last word', at(5, 6), 99_000, 1],
    [
      'a transcript in milliseconds',
      [
        { text: 'a', start: 1_000_000, end: 1_000_400 },
        { text: 'b', start: 1_002_000, end: 1_002_500 },
      ],
      1_001_900,
      1,
    ],
    ['no words', [], 1234, 0],
  ])('%s', (_name, words, timeMs, expected) => expect(findNearestWordIndex(words, timeMs)).toBe(expected))

  it('rounds the timestamp to a whole millisecond', () => {
    expect(placeBookmark(at(82.9, 83.6), 83_456.7)).toEqual({ timestamp: 83_457, wordIndex: 1 })
  })
})

describe('the excerpt of a bookmark', () => {
  const words = [
    { text: 'Dr.', start: 1, end: 1.2 },
    { text: 'Smith', start: 1.2, end: 1.6 },
    { text: 'left.', start: 1.6, end: 2 },
    { text: 'Then', start: 2.5, end: 3 },
    { text: 'rain', start: 3, end: 3.4 },
  ]
  it.each([
    ['a word of the first sentence', 1, { text: 'Dr. Smith left.', displayTimeMs: 1200 }],
    ['a word of the last', 4, { text: 'Then rain', displayTimeMs: 3000 }],
    ['no word index', null, null],
    ['an index outside the transcript', 5, null],
    ['a negative index', -1, null],
  ])('%s', (_name, index, expected) => expect(findBookmarkExcerpt(words, index)).toEqual(expected))

  it('is null for an empty transcript', () => expect(findBookmarkExcerpt([], 0)).toBeNull())
})
