type Tree = { readonly [key: string]: string | Tree }

// Lays a variant's changed texts over a copy of its base table; the base's key order stays.
export function withOverrides<T extends Tree>(base: T, overrides: object): T {
  const result: Record<string, string | Tree> = {}
  const changes = overrides as Partial<Record<string, string | Tree>>
  for (const [key, baseValue] of Object.entries(base)) {
    const change = changes[key]
    if (change === undefined) result[key] = baseValue
    else if (typeof baseValue === 'string') result[key] = change
    else result[key] = withOverrides(baseValue, typeof change === 'object' ? change : {})
  }
  return result as T
}
