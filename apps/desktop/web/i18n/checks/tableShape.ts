type Tree = { readonly [key: string]: string | Tree }

// Every text of a table under its full dotted key, in table order.
export function flattenTable(table: object, prefix = ''): Map<string, string> {
  const texts = new Map<string, string>()
  for (const [name, value] of Object.entries(table as Tree)) {
    const key = prefix + name
    if (typeof value === 'string') texts.set(key, value)
    else for (const [inner, text] of flattenTable(value, `${key}.`)) texts.set(inner, text)
  }
  return texts
}

export function placeholdersOf(text: string): string[] {
  return [...text.matchAll(/\{\{\s*([^}]*?)\s*\}\}/g)].map((match) => match[1] ?? '').sort()
}

// A key's own last name split at its capitals: `clearSearch` is "Clear search".
export function derivedText(name: string): string {
  const words = name.split(/(?=[A-Z])/).map((word) => word.toLowerCase())
  const text = words.join(' ')
  return text.charAt(0).toUpperCase() + text.slice(1)
}

export const pluralEndings = ['zero', 'one', 'two', 'few', 'many', 'other'] as const

// The plural groups of a table: base keys with their "_other" (or "_one") partners.
export function pluralGroups(keys: Iterable<string>): string[] {
  const groups = new Set<string>()
  for (const key of keys) {
    const match = /^(.*)_(one|other)$/.exec(key)
    if (match?.[1]) groups.add(match[1])
  }
  return [...groups]
}
