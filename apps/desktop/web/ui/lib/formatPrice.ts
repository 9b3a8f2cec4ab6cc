const prefixes: Record<string, string> = { usd: '$', gbp: '£', cad: 'CA$', eur: '€' }

/**
 * A price for display: the amount is in hundredths of its currency, whatever the currency
 * ("1999 usd" is "$19.99", "1999 jpy" is "JPY 19.99"); a trailing ".00" is dropped.
 */
export function formatPrice(amount: number, currency: string): string {
  const prefix = prefixes[currency.toLowerCase()] ?? `${currency.toUpperCase()} `
  return prefix + (amount / 100).toFixed(2).replace(/\.00$/, '')
}
