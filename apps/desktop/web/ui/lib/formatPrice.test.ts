import { describe, expect, it } from 'vitest'
import { formatPrice } from './formatPrice'

describe('formatPrice', () => {
  it.each([
    [1999, 'usd', '$19.99'],
    [2000, 'USD', '$20'],
    [2050, 'gbp', '£20.50'],
    [50, 'cad', 'CA$0.50'],
    [0, 'usd', '$0'],
    [1999, 'eur', '€19.99'],
    // Each currency in its own minor units: yen have none, dinars three.
    [1999, 'jpy', 'JPY 1999'],
    [1500, 'kwd', 'KWD 1.500'],
    [1000, 'kwd', 'KWD 1'],
  ])('%i %s → %s', (amount, currency, text) => {
    expect(formatPrice(amount, currency)).toBe(text)
  })
})
