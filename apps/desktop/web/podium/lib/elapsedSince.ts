/** How long ago a moment was, in whole minutes ("<1 min", "59 min", "2h 5m"); null for an unreadable date. */
export function formatElapsedSince(value: string | null | undefined, now: number = Date.now()): string | null {
  if (!value) return null
  const start = Date.parse(value)
  if (Number.isNaN(start)) return null
  const minutes = Math.max(0, Math.floor((now - start) / 60_000))
  if (minutes < 1) return '<1 min'
  if (minutes < 60) return `${minutes} min`
  return `${Math.floor(minutes / 60)}h ${minutes % 60}m`
}
