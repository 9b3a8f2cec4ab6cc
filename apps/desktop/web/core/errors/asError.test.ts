import { describe, expect, it } from 'vitest'
import { asError } from './index'

describe('asError', () => {
  it('keeps an Error, subclasses included, as the same object', () => {
    const thrown = new TypeError('bad')
    expect(asError(thrown)).toBe(thrown)
  })

  it.each([
    ['a text', 'refused', 'refused'],
    ['a number', 42, '42'],
    ['nothing', undefined, 'undefined'],
  ])('wraps %s with its text', (_, thrown, message) => {
    const error = asError(thrown)
    expect(error).toBeInstanceOf(Error)
    expect(error.message).toBe(message)
  })
})
