import { progressLine, progressPercent, spokenDuration } from './saveProgress'

describe('save progress', () => {
  it.each([
    [{ current: 0, total: 0 }, 0, null],
    [{ current: 0, total: 3 }, 0, 'Uploading part 0 of 3'],
    [{ current: 1, total: 3 }, 33, 'Uploading part 1 of 3'],
    [{ current: 3, total: 3 }, 100, 'Finalizing...'],
  ])('%o: %i %% and %s', (progress, percent, line) => {
    expect(progressPercent(progress)).toBe(percent)
    expect(progressLine(progress)).toBe(line)
  })

  it('reads the duration in hours, minutes and seconds', () => {
    expect(spokenDuration(3723)).toBe('01 hrs 02 mins 03 secs')
    expect(spokenDuration(5)).toBe('00 hrs 00 mins 05 secs')
  })
})
