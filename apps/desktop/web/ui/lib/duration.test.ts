import { formatDuration, formatDurationSeconds } from './duration'

describe('formatDuration', () => {
  it.each([
    [0, '0:00'],
    [999, '0:00'],
    [59_999, '0:59'],
    [307_000, '5:07'],
    [3_599_999, '59:59'],
    [3_600_000, '01:00:00'],
    [3_909_000, '01:05:09'],
    [36_610_000, '10:10:10'],
    [360_000_000, '100:00:00'],
  ])('%d ms → %s', (ms, expected) => {
    expect(formatDuration(ms)).toBe(expected)
  })
})

describe('formatDurationSeconds', () => {
  it.each([
    [59.9, '0:59'],
    [60, '1:00'],
    [3600, '01:00:00'],
  ])('%d s → %s', (seconds, expected) => {
    expect(formatDurationSeconds(seconds)).toBe(expected)
  })
})
