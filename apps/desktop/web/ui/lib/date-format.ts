import { useSyncExternalStore } from 'react'

export const defaultDateFormat = 'DD/MM/YYYY'

let currentDateFormat: string = defaultDateFormat
const subscribers = new Set<() => void>()

export function setDateFormatPreference(format: string): void {
  currentDateFormat = format
  for (const notify of [...subscribers]) notify()
}

export function getDateFormatPreference(): string {
  return currentDateFormat
}

function subscribe(notify: () => void): () => void {
  subscribers.add(notify)
  return () => subscribers.delete(notify)
}

export function useDateFormat(): string {
  return useSyncExternalStore(subscribe, getDateFormatPreference, getDateFormatPreference)
}

// Month names stay English whatever the display language.
const shortMonths = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec']
const longMonths = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
]

const pad2 = (value: number) => String(value).padStart(2, '0')

export function formatDatePart(date: Date, format: string): string {
  const dd = pad2(date.getDate())
  const mm = pad2(date.getMonth() + 1)
  const yyyy = String(date.getFullYear())
  const mmm = shortMonths[date.getMonth()] ?? ''
  const mmmm = longMonths[date.getMonth()] ?? ''
  switch (format) {
    case 'MM/DD/YYYY':
      return `${mm}/${dd}/${yyyy}`
    case 'YYYY/MM/DD':
      return `${yyyy}/${mm}/${dd}`
    case 'DD-MM-YYYY':
      return `${dd}-${mm}-${yyyy}`
    case 'MM-DD-YYYY':
      return `${mm}-${dd}-${yyyy}`
    case 'YYYY-MM-DD':
      return `${yyyy}-${mm}-${dd}`
    case 'DD MMM YYYY':
      return `${dd} ${mmm} ${yyyy}`
    case 'MMM DD, YYYY':
      return `${mmm} ${dd}, ${yyyy}`
    case 'DD MMMM YYYY':
      return `${dd} ${mmmm} ${yyyy}`
    case 'MMMM DD, YYYY':
      return `${mmmm} ${dd}, ${yyyy}`
    default:
      return `${dd}/${mm}/${yyyy}`
  }
}

export type DateInput = string | number | Date | null | undefined

function dateOf(value: DateInput): Date | null {
  if (value === null || value === undefined || value === '') return null
  const date = value instanceof Date ? new Date(value.getTime()) : new Date(value)
  return Number.isNaN(date.getTime()) ? null : date
}

export function formatDateTime(value: DateInput, format?: string): string {
  const date = dateOf(value)
  if (date === null) return '—'
  const time = date.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' })
  return `${formatDatePart(date, format ?? currentDateFormat)}, ${time}`
}

/** A zone's short name at that moment, in British English ("BST", "CET", "UTC"); this machine's zone without one. */
export function timeZoneName(date: Date, timeZone?: string): string {
  const part = new Intl.DateTimeFormat('en-GB', { timeZone, timeZoneName: 'short' })
    .formatToParts(date)
    .find((piece) => piece.type === 'timeZoneName')
  return part?.value ?? timeZone ?? ''
}

/** As `formatDateTime`, with the date and the time of day in the zone given (this machine's without one), named. */
export function formatZonedDateTime(value: DateInput, format: string, timeZone?: string): string {
  const date = dateOf(value)
  if (date === null) return '—'
  const parts = new Intl.DateTimeFormat('en-US', { timeZone, year: 'numeric', month: 'numeric', day: 'numeric' })
    .formatToParts(date)
    .reduce<Record<string, number>>((fields, part) => ({ ...fields, [part.type]: Number(part.value) }), {})
  // The zone's calendar day, as a date of this machine's for the user's date format.
  const day = new Date(parts.year ?? 1970, (parts.month ?? 1) - 1, parts.day ?? 1)
  const time = date.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit', timeZone })
  return `${formatDatePart(day, format)}, ${time} ${timeZoneName(date, timeZone)}`
}
