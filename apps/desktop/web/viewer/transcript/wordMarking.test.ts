import { afterEach, describe, expect, it } from 'vitest'
import { buildTranscriptHtml, wordTimingsOf } from './buildTranscriptHtml'
import { findWordAt, TranscriptWordMarker } from './wordMarking'

// 600 words of 1 s with 0.5 s gaps; a new speaker every 100 words.
const words = Array.from({ length: 600 }, (_, index) => ({
  text: `w${index}`,
  start: index * 1.5,
  end: index * 1.5 + 1,
  speaker_id: Math.floor(index / 100),
}))
const startOf = (index: number) => index * 1500

function mount() {
  const built = buildTranscriptHtml(words, {
    showSpeakers: true,
    showTimestamps: false,
    speakerLabelTemplate: 'Speaker {{num}}',
    speakerNames: {},
    speakerColours: {},
  })
  const root = document.createElement('div')
  root.innerHTML = built.html
  document.body.append(root)
  const timings = wordTimingsOf(built.blocks)
  return { root, timings, marker: new TranscriptWordMarker(root, timings) }
}
const spoken = (root: HTMLElement) =>
  [...root.querySelectorAll('.transcript-block span[data-spoken]')].map((span) => Number(span.id.split('-')[1]))
const spokenHeaders = (root: HTMLElement) =>
  [...root.querySelectorAll('.transcript-header[data-spoken]')].map((header) => header.id)
const active = (root: HTMLElement) => [...root.querySelectorAll('[data-active-word]')].map((span) => span.id)

afterEach(() => document.body.replaceChildren())

describe('finding the playing word', () => {
  const { timings } = mount()
  it.each([
    [0, 0],
    [999, 0],
    [1000, -1],
    [1500, 1],
    [startOf(599) + 999, 599],
    [startOf(599) + 1000, -1],
    [-5, -1],
  ])('at %d ms: word %d', (time, expected) => expect(findWordAt(timings, time)).toBe(expected))
  it('finds nothing in an empty transcript', () => expect(findWordAt([], 10)).toBe(-1))
})

describe('marking the spoken words', () => {
  it('marks every word up to the playing one and its headers, and one active word', () => {
    const { root, marker } = mount()
    marker.markAt(startOf(150))
    expect(spoken(root)).toEqual(Array.from({ length: 151 }, (_, index) => index))
    expect(spokenHeaders(root)).toEqual(['0-header', '1-header'])
    expect(active(root)).toEqual(['1-150'])
  })

  it('keeps the earlier word active in a gap between two words', () => {
    const { root, marker } = mount()
    marker.markAt(startOf(40))
    expect(marker.markAt(startOf(40) + 1200)).toBe(false)
    expect(active(root)).toEqual(['0-40'])
    expect(spoken(root)).toHaveLength(41)
  })

  it('unmarks words and the headers of blocks left without a spoken word when seeking back', () => {
    const { root, marker } = mount()
    marker.markAt(startOf(500))
    expect(spokenHeaders(root)).toHaveLength(6)
    marker.markAt(startOf(10))
    expect(spoken(root)).toEqual(Array.from({ length: 11 }, (_, index) => index))
    expect(spokenHeaders(root)).toEqual(['0-header'])
    expect(active(root)).toEqual(['0-10'])
  })

  it('marks afresh on new HTML: a fresh marker marks every word up to the current one at once', () => {
    const first = mount()
    first.marker.markAt(startOf(500))
    document.body.replaceChildren()
    const second = mount()
    second.marker.markAt(startOf(500))
    expect(spoken(second.root)).toHaveLength(501)
    expect(active(second.root)).toEqual(['5-500'])
  })
})
