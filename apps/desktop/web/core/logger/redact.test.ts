import { afterEach, describe, expect, it, vi } from 'vitest'
import { createLogger } from './createLogger'
import { setLogThreshold } from './logThreshold'
import { addLogSecret, redactText, redactValue } from './redact'

describe('redactText', () => {
  it.each([
    ['talvane://auth/magic?token=abc123', 'talvane://auth/magic?token=[redacted]'],
    ['/x?page=2&accessToken=s3cr3t&b=1', '/x?page=2&accessToken=[redacted]&b=1'],
    ['https://h/p#refresh_token=xyz', 'https://h/p#refresh_token=[redacted]'],
    ['GET /self/sessions?orderBy=title failed', 'GET /self/sessions?orderBy=title failed'],
    ['?MAGIC_LINK_KEY=k1', '?MAGIC_LINK_KEY=[redacted]'],
  ])('redacts token parameters in %s', (text, expected) => {
    expect(redactText(text)).toBe(expected)
  })

  it('replaces a registered secret, raw or encoded, wherever it appears', () => {
    addLogSecret('tok/en+value=')
    expect(redactText('PUT /users/u1/revoke-auth-tokens/tok%2Fen%2Bvalue%3D failed')).toBe(
      'PUT /users/u1/revoke-auth-tokens/[redacted] failed',
    )
    expect(redactValue({ echoed: ['tok/en+value='], status: 401 })).toEqual({ echoed: ['[redacted]'], status: 401 })
  })
})

describe('redactValue', () => {
  class BodyError extends Error {
    constructor(readonly body: unknown) {
      super('API error 400')
      this.name = 'BodyError'
    }
  }

  it('redacts the fields of an error and keeps its class', () => {
    addLogSecret('secret-in-body')
    const redacted = redactValue(new BodyError({ message: 'echo secret-in-body' })) as BodyError
    expect(redacted).toBeInstanceOf(BodyError)
    expect(redacted.message).toBe('API error 400')
    expect(redacted.body).toEqual({ message: 'echo [redacted]' })
  })

  it('leaves numbers, flags and class instances other than errors alone', () => {
    const date = new Date(0)
    expect(redactValue(0)).toBe(0)
    expect(redactValue(false)).toBe(false)
    expect(redactValue(date)).toBe(date)
  })
})

describe('a logger never writes a registered secret', () => {
  afterEach(() => {
    setLogThreshold('silent')
    vi.restoreAllMocks()
  })

  it('redacts the message, a text detail and an error detail', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    setLogThreshold('debug')
    addLogSecret('access-secret-1')
    const log = createLogger('HTTP')
    log.error('GET /a/access-secret-1 failed with 500', 'body access-secret-1')
    log.error('failed', new Error('bad token access-secret-1'))
    const written = JSON.stringify(
      error.mock.calls.map((call) => call.map((arg) => (arg instanceof Error ? arg.message : arg))),
    )
    expect(written).not.toContain('access-secret-1')
    expect(written).toContain('[redacted]')
  })
})
