export interface ParsedContact {
  firstName: string
  lastName: string
  email: string
}

export function parseContact(text: string): ParsedContact {
  const contact: ParsedContact = { firstName: '', lastName: '', email: '' }
  const trimmed = text.trim()
  if (trimmed === '') return contact
  if (trimmed.includes('@')) return { ...contact, email: trimmed }
  const words = trimmed.split(/\s+/)
  if (words.length === 1) return { ...contact, firstName: words[0] ?? '' }
  if (words.length === 2) return { ...contact, firstName: words[0] ?? '', lastName: words[1] ?? '' }
  return contact
}
