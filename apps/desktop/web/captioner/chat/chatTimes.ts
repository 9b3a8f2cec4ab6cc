import { timeZoneName } from '../../ui'

// Texts of times the caption pages show. Chat times use the platform's own locale; the
// booking's times are written in British English, as the bookings are, in the booking's zone,
// named, wherever they show.

/** A message's time of day, two-digit hours and minutes. */
export function formatChatTime(timestamp: number): string {
  return new Date(timestamp).toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' })
}

/** The zone a booking's times are shown in: its own when the platform knows it, UTC for one it does not, this machine's without one. */
export function bookingZone(timeZone: string | null | undefined): string | undefined {
  if (!timeZone) return undefined
  try {
    new Intl.DateTimeFormat('en-GB', { timeZone })
    return timeZone
  } catch {
    return 'UTC'
  }
}

/** A booking's time range: "16 Sept 2030, 09:00 – 10:30 BST"; the end's date only when it is another day. */
export function formatSessionTimeRange(start: string, end?: string | null, timeZone?: string | null): string {
  const startDate = new Date(start)
  if (Number.isNaN(startDate.getTime())) return ''
  const zone = bookingZone(timeZone)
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
  return `${text} ${timeZoneName(startDate, zone)}`
}
