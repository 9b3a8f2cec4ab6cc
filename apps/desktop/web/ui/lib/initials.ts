export function getInitials(name: string): string {
  const parts = name
    .trim()
    .split(/\s+/)
    .filter((part) => part.length > 0)
  const first = parts[0]
  const last = parts[parts.length - 1]
  if (first === undefined || last === undefined) return '?'
  if (parts.length === 1) return firstCharacter(first).toUpperCase()
  return (firstCharacter(first) + firstCharacter(last)).toUpperCase()
}

// Whole code points, so a name starting with an astral character is not split.
function firstCharacter(word: string): string {
  return Array.from(word)[0] ?? ''
}
