import { setApiBaseUrl } from '../../core/http'
import { isAllowedImageSource } from './imageSources'

describe('image sources a note may hold', () => {
  afterEach(() => setApiBaseUrl(''))

  it.each([
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['data:image/jpeg;base64,/9j/4AAQ', true],
    ['data:image/webp;base64,UklGRg==', true],
    ['data:image/gif;base64,R0lGODlh', true],
    ['data:image/svg+xml;base64,PHN2Zz4=', false],
    ['data:text/html;base64,PHNjcmlwdD4=', false],
    ['data:image/png,<svg>', false],
    ['https://tracker.example/pixel.png', false],
    ['javascript:alert(1)', false],
    ['', false],
    [null, false],
  ])('%j → %s', (src, allowed) => {
    expect(isAllowedImageSource(src)).toBe(allowed)
  })

  it('allows the API server and the page itself', () => {
    setApiBaseUrl('http://127.0.0.1:8787')
    expect(isAllowedImageSource('http://127.0.0.1:8787/files/a.png')).toBe(true)
    expect(isAllowedImageSource(`${location.origin}/a.png`)).toBe(true)
    expect(isAllowedImageSource('http://127.0.0.1:9999/a.png')).toBe(false)
  })
})
