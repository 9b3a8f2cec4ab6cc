import { describe, expect, it } from 'vitest'
import { binPeaks, bookmarkMarkSeconds, waveformBinCount } from './waveformPeaks'

describe('waveform peaks', () => {
  it('takes the largest absolute sample of each stretch', () => {
    const samples = new Float32Array(waveformBinCount * 3)
    samples[0] = 0.2
    samples[1] = -0.7
    samples[5] = 0.4
    samples[samples.length - 1] = -1
    const peaks = binPeaks(samples)
    expect(peaks).toHaveLength(8000)
    expect([peaks[0], peaks[1], peaks[2], peaks[7999]]).toEqual([Math.fround(0.7), Math.fround(0.4), 0, 1])
  })

  it('uses one sample per bin for a recording under 8,000 samples and leaves the rest at 0', () => {
    const samples = Float32Array.from({ length: 6000 }, (_, index) => (index % 2 ? -0.5 : 0.25))
    const peaks = binPeaks(samples)
    expect([peaks[0], peaks[1], peaks[5999], peaks[6000], peaks[7999]]).toEqual([0.25, 0.5, 0.5, 0, 0])
  })

  it.each([
    ['an hour drawn 800 px wide', 800, 3600, 36],
    ['a minute drawn 800 px wide', 800, 60, 1],
    ['no container: 1000 px assumed', null, 3600, 28.8],
  ])('marks a bookmark over 8 px: %s', (_name, width, seconds, expected) => {
    expect(bookmarkMarkSeconds(width, seconds)).toBeCloseTo(expected)
  })
})
