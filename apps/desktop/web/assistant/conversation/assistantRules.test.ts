import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { chooseAgentVoice, createSpeechDetector, meterLevel, splitMessageLines } from './assistantRules'

describe('the thinking guess', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  // Each step: a score, then the milliseconds that pass after it.
  const cases: [string, [number, number][], boolean][] = [
    [
      '1,500 ms of speech then silence',
      [
        [0.95, 1500],
        [0.05, 1000],
      ],
      false,
    ],
    [
      '2,500 ms of speech then a second of silence',
      [
        [0.95, 2500],
        [0.05, 1000],
      ],
      true,
    ],
    [
      '2,500 ms of speech and silence not yet a second long',
      [
        [0.95, 2500],
        [0.05, 999],
      ],
      false,
    ],
    [
      '0.5 neither starts speech',
      [
        [0.5, 2500],
        [0.05, 1000],
      ],
      false,
    ],
    [
      '0.5 nor ends it',
      [
        [0.95, 2500],
        [0.5, 5000],
      ],
      false,
    ],
    [
      'speech resumed within the silence',
      [
        [0.95, 2500],
        [0.05, 500],
        [0.95, 200],
        [0.5, 2000],
      ],
      false,
    ],
    [
      'short speech, a gap, then long speech',
      [
        [0.95, 500],
        [0.05, 1000],
        [0.95, 2100],
        [0.05, 1000],
      ],
      true,
    ],
  ]
  it.each(cases)('%s', (_name, steps, thinking) => {
    const setThinking = vi.fn()
    const detector = createSpeechDetector(setThinking, () => Date.now())
    for (const [score, wait] of steps) {
      detector.score(score)
      vi.advanceTimersByTime(wait)
    }
    expect(setThinking.mock.calls.at(-1)?.[0] ?? false).toBe(thinking)
  })

  it('clears thinking after 30 seconds, or at once when an answer resets it', () => {
    const setThinking = vi.fn()
    const detector = createSpeechDetector(setThinking, () => Date.now())
    detector.score(0.95)
    vi.advanceTimersByTime(2500)
    detector.score(0.05)
    vi.advanceTimersByTime(1000)
    expect(setThinking).toHaveBeenLastCalledWith(true)
    vi.advanceTimersByTime(29_999)
    expect(setThinking).toHaveBeenLastCalledWith(true)
    vi.advanceTimersByTime(1)
    expect(setThinking).toHaveBeenLastCalledWith(false)

    setThinking.mockClear()
    detector.score(0.95)
    vi.advanceTimersByTime(2500)
    detector.score(0.05)
    vi.advanceTimersByTime(1000)
    detector.reset()
    vi.advanceTimersByTime(60_000)
    expect(setThinking.mock.calls).toEqual([[true], [false]])
  })

  it('reset drops a pending silence so it never sets thinking', () => {
    const setThinking = vi.fn()
    const detector = createSpeechDetector(setThinking, () => Date.now())
    detector.score(0.95)
    vi.advanceTimersByTime(2500)
    detector.score(0.05)
    detector.reset()
    vi.advanceTimersByTime(5000)
    expect(setThinking.mock.calls).toEqual([[false]])
  })
})

describe('agent message lines', () => {
  it.each([
    ['one line', 'The cell wall is rigid.', ['The cell wall is rigid.']],
    ['two lines with an empty one between', 'First point.\n\nSecond point.', ['First point.', 'Second point.']],
    ['Windows and old Mac line ends', 'a\r\nb\rc', ['a', 'b', 'c']],
    ['blank lines only', '\n  \n', []],
    ['markup stays text', '<b>bold</b>', ['<b>bold</b>']],
  ])('%s', (_name, text, lines) => {
    expect(splitMessageLines('agent', text)).toEqual(lines.map((line) => ({ role: 'agent', text: line })))
  })
})

describe('the agent voice', () => {
  const voices = [
    { voiceId: 'flite-slt', name: 'Sally', description: '', accents: [] },
    { voiceId: 'flite-awb', name: 'Alan', description: '', accents: [] },
  ]
  it.each([
    ['the preferred voice when offered', 'flite-awb', 'flite-awb'],
    ['the default when the preferred one is not offered', 'espeak-en', 'flite-slt'],
    ['the default without a preference', undefined, 'flite-slt'],
  ])('%s', (_name, preferred, chosen) => {
    expect(chooseAgentVoice(voices, preferred, 'flite-slt')).toBe(chosen)
  })
})

describe('the microphone meter', () => {
  it.each([
    [undefined, 0],
    [new Uint8Array(0), 0],
    [new Uint8Array([0, 12, 25]), 0],
    [new Uint8Array([26, 3]), 1],
    [new Uint8Array([128]), 5],
    [new Uint8Array([255, 0]), 10],
  ])('%s reads %i', (data, level) => {
    expect(meterLevel(data)).toBe(level)
  })
})
