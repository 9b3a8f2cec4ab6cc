import { activateHref, linkClickAction, linkClickTarget } from './activateLink'
import { isAllowedNoteLink } from './noteLinks'

const libraryCheck = (url: string) => !/^[a-z]+:/i.test(url) || /^https?:/i.test(url)

describe('links a note may hold', () => {
  it.each([
    ['https://example.com/a', true],
    ['http://example.com', true],
    ['mailto:ada@example.com', true],
    ['example.com/path', true],
    ['javascript:alert(1)', false],
    ['JavaScript:alert(1)', false],
    ['java\tscript:alert(1)', false],
    [' javascript:alert(1)', false],
    ['\u0000javascript:alert(1)', false],
    ['data:text/html,<script>alert(1)</script>', false],
    ['vbscript:msgbox', false],
    ['file:///etc/passwd', false],
    ['tel:+441234', false],
    ['', false],
  ])('%j → %s', (href, allowed) => {
    expect(isAllowedNoteLink(href, libraryCheck)).toBe(allowed)
  })
})

describe('opening links from a note', () => {
  it.each([
    [{ href: null, editable: false, modifierClick: false }, null],
    [{ href: 'https://a.example', editable: true, modifierClick: false }, null],
    [{ href: 'https://a.example', editable: true, modifierClick: true }, 'https://a.example'],
    [{ href: 'http://a.example', editable: false, modifierClick: false }, 'http://a.example'],
  ])('click target of %j is %j', (input, expected) => {
    expect(linkClickTarget(input)).toBe(expected)
  })

  it.each([
    ['https://a.example', true, 'open'],
    ['http://a.example', false, 'open'],
    ['mailto:ada@example.com', true, 'consume'],
    ['mailto:ada@example.com', false, 'ignore'],
    ['not a url', true, 'consume'],
  ] as const)('%s on desktop=%s: %s', (href, desktop, action) => {
    expect(linkClickAction(href, desktop)).toBe(action)
  })

  it('a consumed link is kept from the browser and opened nowhere', () => {
    const event = new MouseEvent('click', { cancelable: true })
    expect(activateHref('mailto:ada@example.com', event, true)).toBe(true)
    expect(event.defaultPrevented).toBe(true)
    const left = new MouseEvent('click', { cancelable: true })
    expect(activateHref('mailto:ada@example.com', left, false)).toBe(false)
    expect(left.defaultPrevented).toBe(false)
  })
})
