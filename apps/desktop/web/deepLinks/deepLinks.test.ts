import { describe, expect, it } from 'vitest'
import { buildSessionDeepLink, describeDeepLink, parseDeepLink } from './deepLinks'

describe('parseDeepLink', () => {
  it.each([
    ['talvane://session/abc-123', { type: 'session', sessionId: 'abc-123' }],
    ['talvane://session/abc/extra', { type: 'session', sessionId: 'abc' }],
    ['talvane://session//abc', { type: 'session', sessionId: 'abc' }],
    ['talvane://auth/magic?token=k3y', { type: 'magic-link', token: 'k3y' }],
    ['talvane://auth/magic/?token=k3y&x=1', { type: 'magic-link', token: 'k3y' }],
    ['talvane://session', null],
    ['talvane://session/', null],
    ['talvane://auth/magic', null],
    ['talvane://auth/magic?token=', null],
    ['talvane://auth/other?token=k3y', null],
    ['talvane://auth?token=k3y', null],
    ['talvane://elsewhere/abc', null],
    ['https://session/abc', null],
    ['other://session/abc', null],
    ['not a link', null],
    ['', null],
  ])('%j', (link, expected) => {
    expect(parseDeepLink(link)).toEqual(expected ?? { type: 'unknown', url: link })
  })

  it('round-trips a session link', () => {
    expect(parseDeepLink(buildSessionDeepLink('s-1'))).toEqual({ type: 'session', sessionId: 's-1' })
  })

  it('never shows the key of a sign-in link', () => {
    expect(describeDeepLink('talvane://auth/magic?x=1&token=s3cret&y=2')).toBe(
      'talvane://auth/magic?x=1&token=[redacted]&y=2',
    )
  })
})
