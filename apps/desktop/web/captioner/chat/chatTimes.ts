// Texts of times the caption pages show. Chat times use the platform's own locale; the
// booking's times are written in British English, as the bookings are.

/** A message's time of day, two-digit hours and minutes. */
export function formatChatTime(timestamp: number): string {
  return new Date(timestamp).toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' })
}

/** The zone when the platform knows it; an unknown zone reads as UTC rather than failing. */
function knownZone(timeZone: string | null | undefined): { zone: string | undefined; label: string | null } {
  if (!timeZone) return { zone: undefined, label: null }
  try {
    new Intl.DateTimeFormat('en-GB', { timeZone })
    return { zone: timeZone, label: null }
  } catch {
    return { zone: 'UTC', label: 'UTC' }
  }
}

function zoneName(date: Date, timeZone: string): string {
  const part = new Intl.DateTimeFormat('en-GB', { timeZone, timeZoneName: 'short' })
    .formatToParts(date)
    .find((piece) => piece.type === 'timeZoneName')
  return part?.value ?? timeZone
}

/** A booking's time range: "16 Sept 2030, 09:00 – 10:30 BST"; the end's date only when it is another day. */
export function formatSessionTimeRange(start: string, end?: string | null, timeZone?: string | null): string {
  const startDate = new Date(start)
  if (Number.isNaN(startDate.getTime())) return ''
  const { zone, label } = knownZone(timeZone)
  const dayFormat = new Intl.DateTimeFormat('en-GB', {
    day: 'numeric',
    month: 'short',
    year: 'numeric',
    timeZone: zone,
  })
  const timeFormat = new Intl.DateTimeFormat('en-GB', { hour: '2-digit', minute: '2-digit', timeZone: zone })
  const full = (date: Date) => `${dayFormat.format(date)}, ${timeFormat.format(date)}`
  let text = full(startDate)
  const endDate = end ? new Date(end) : null
  if (endDate && !Number.isNaN(endDate.getTime())) {
    const sameDay = dayFormat.format(endDate) === dayFormat.format(startDate)
    text += ` – ${sameDay ? timeFormat.format(endDate) : full(endDate)}`
  }
  if (timeZone) text += ` ${label ?? zoneName(startDate, zone ?? timeZone)}`
  return text
}
