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
    // Every currency in hundredths, whatever its own minor unit.
    [1999, 'jpy', 'JPY 19.99'],
    [1500, 'kwd', 'KWD 15'],
    [1505, 'KWD', 'KWD 15.05'],
  ])('%i %s → %s', (amount, currency, text) => {
    expect(formatPrice(amount, currency)).toBe(text)
  })
})
