import { extraSmallQuery, getViewportFlags, narrowQuery } from './viewport'

// A matchMedia that answers max-width queries for one window width.
function matchMediaAt(width: number) {
  return (query: string) => {
    const limit = Number(/max-width:\s*(\d+)px/.exec(query)?.[1])
    return { matches: width <= limit, media: query } as MediaQueryList
  }
}

afterEach(() => vi.unstubAllGlobals())

describe('getViewportFlags', () => {
  it('is false for both flags where media queries cannot be asked', () => {
    vi.stubGlobal('matchMedia', undefined)
    expect(getViewportFlags()).toEqual({ isNarrow: false, isExtraSmall: false })
  })

  it.each([
    [641, false, false],
    [640, true, false],
    [451, true, false],
    [450, true, true],
  ])('at %dpx narrow is %s and extra-small %s', (width, isNarrow, isExtraSmall) => {
    vi.stubGlobal('matchMedia', matchMediaAt(width))
    expect(getViewportFlags()).toEqual({ isNarrow, isExtraSmall })
  })

  it('asks the complements of the sm and xs breakpoints', () => {
    expect([narrowQuery, extraSmallQuery]).toEqual(['(max-width: 640px)', '(max-width: 450px)'])
  })
})
