const prefixes: Record<string, string> = { usd: '$', gbp: '£', cad: 'CA$', eur: '€' }

/** How many minor-unit digits a currency has (2 for dollars, 0 for yen), 2 when unknown. */
export function minorUnitDigits(currency: string): number {
  try {
    return (
      new Intl.NumberFormat('en', { style: 'currency', currency: currency.toUpperCase() }).resolvedOptions()
        .maximumFractionDigits ?? 2
    )
  } catch {
    return 2
  }
}

/** A price in minor units for display: "$19.99", "$20", "£20.50", "JPY 1999". */
export function formatPrice(amount: number, currency: string): string {
  const code = currency.toLowerCase()
  const prefix = prefixes[code] ?? `${currency.toUpperCase()} `
  const digits = minorUnitDigits(currency)
  const text = (amount / 10 ** digits).toFixed(digits)
  return prefix + (digits > 0 && /\.0+$/.test(text) ? text.replace(/\.0+$/, '') : text)
}
