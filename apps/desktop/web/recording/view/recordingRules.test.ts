import { silenceClockReset, silenceStep, timeDomainRms, type SilenceClock } from './silenceRule'
import { acceptTitle } from './titleRules'

describe('the silence warning', () => {
  const quiet = 0.005
  const loud = 0.2

  /** Feeds one level a second; gives the seconds at which the warning showed. */
  function warnings(levels: number[], start: SilenceClock = silenceClockReset): number[] {
    let clock = start
    const shown: number[] = []
    levels.forEach((rms, second) => {
      const step = silenceStep(clock, rms, second * 1000)
      clock = step.clock
      if (step.warn) shown.push(second)
    })
    return shown
  }
  const seconds = (count: number, rms: number) => Array<number>(count).fill(rms)

  it.each([
    ['14 s of silence, sound, 14 s of silence', [...seconds(15, quiet), loud, ...seconds(15, quiet)], []],
    ['15 s of silence, once', [...seconds(40, quiet)], [15]],
    ['again only after sound and another 15 s', [...seconds(17, quiet), loud, ...seconds(17, quiet)], [15, 33]],
  ])('%s', (_case, levels, shown) => {
    expect(warnings(levels)).toEqual(shown)
  })

  it('measures the root mean square of bytes around 128', () => {
    expect(timeDomainRms(new Uint8Array(128).fill(128))).toBe(0)
    expect(timeDomainRms(Uint8Array.from({ length: 128 }, (_, i) => (i % 2 ? 192 : 64)))).toBeCloseTo(0.5)
    expect(timeDomainRms(new Uint8Array(128).fill(129))).toBeLessThan(0.01)
  })
})

describe('the title', () => {
  it('keeps 50 characters and refuses a longer value as a whole', () => {
    const fifty = 'x'.repeat(50)
    expect(acceptTitle('', fifty)).toBe(fifty)
    expect(acceptTitle(fifty, `${fifty}y`)).toBe(fifty)
    expect(acceptTitle('Lecture', `Lecture ${'z'.repeat(60)}`)).toBe('Lecture')
  })
})
