import { act, cleanup, render, screen } from '@testing-library/react'
import {
  defaultDateFormat,
  formatDateTime,
  formatZonedDateTime,
  setDateFormatPreference,
  timeZoneName,
  useDateFormat,
} from './date-format'

const march5 = new Date(2025, 2, 5, 14, 5)
const timeOf = (date: Date) => date.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' })

afterEach(() => {
  cleanup()
  setDateFormatPreference(defaultDateFormat)
})

describe('formatDateTime', () => {
  it.each([
    ['DD/MM/YYYY', '05/03/2025'],
    ['MM/DD/YYYY', '03/05/2025'],
    ['YYYY/MM/DD', '2025/03/05'],
    ['DD-MM-YYYY', '05-03-2025'],
    ['MM-DD-YYYY', '03-05-2025'],
    ['YYYY-MM-DD', '2025-03-05'],
    ['DD MMM YYYY', '05 Mar 2025'],
    ['MMM DD, YYYY', 'Mar 05, 2025'],
    ['DD MMMM YYYY', '05 March 2025'],
    ['MMMM DD, YYYY', 'March 05, 2025'],
    ['QQ/YY', '05/03/2025'],
  ])('%s gives the date %s', (format, datePart) => {
    expect(formatDateTime(march5, format)).toBe(`${datePart}, ${timeOf(march5)}`)
  })

  it.each([[null], [undefined], [''], ['not a date'], [Number.NaN]])('%j gives an em dash', (value) => {
    expect(formatDateTime(value)).toBe('—')
  })

  it('reads text and numbers as dates', () => {
    expect(formatDateTime(march5.getTime(), 'YYYY-MM-DD')).toBe(`2025-03-05, ${timeOf(march5)}`)
    expect(formatDateTime('2025-03-05T14:05:00', 'YYYY-MM-DD')).toBe(`2025-03-05, ${timeOf(march5)}`)
  })

  it('follows the module-wide preference when no format is given', () => {
    expect(formatDateTime(march5)).toMatch(/^05\/03\/2025, /)
    setDateFormatPreference('MMM DD, YYYY')
    expect(formatDateTime(march5)).toMatch(/^Mar 05, 2025, /)
  })
})

describe('formatZonedDateTime', () => {
  const clock = (hours: number, minutes: number) =>
    new Date(Date.UTC(2030, 0, 1, hours, minutes)).toLocaleTimeString(undefined, {
      hour: '2-digit',
      minute: '2-digit',
      timeZone: 'UTC',
    })

  it.each([
    ['in summer, an hour on', '2030-06-16T09:00:00Z', 'Europe/London', '16/06/2030', clock(10, 0), 'BST'],
    ['in winter, on the hour', '2030-01-16T09:00:00Z', 'Europe/London', '16/01/2030', clock(9, 0), 'GMT'],
    ['past midnight there: the next day', '2030-06-16T23:30:00Z', 'Europe/London', '17/06/2030', clock(0, 30), 'BST'],
    ['in UTC', '2030-06-16T23:30:00Z', 'UTC', '16/06/2030', clock(23, 30), 'UTC'],
  ])('%s: the zone’s day and time, named', (_name, value, zone, day, time, name) => {
    expect(formatZonedDateTime(value, 'DD/MM/YYYY', zone)).toBe(`${day}, ${time} ${name}`)
  })

  it('names this machine’s zone without one, and gives an em dash for no date', () => {
    const date = new Date('2030-06-16T09:00:00Z')
    expect(formatZonedDateTime(date, 'YYYY-MM-DD')).toBe(`${formatDateTime(date, 'YYYY-MM-DD')} ${timeZoneName(date)}`)
    expect(formatZonedDateTime(null, 'YYYY-MM-DD', 'UTC')).toBe('—')
  })
})

describe('useDateFormat', () => {
  function FormattedDate() {
    const format = useDateFormat()
    return <p>{formatDateTime(march5, format)}</p>
  }

  it('re-renders its component when the preference changes', () => {
    render(<FormattedDate />)
    expect(screen.getByText(/^05\/03\/2025/)).toBeInTheDocument()
    act(() => setDateFormatPreference('YYYY-MM-DD'))
    expect(screen.getByText(/^2025-03-05/)).toBeInTheDocument()
  })
})
