import { act, cleanup, render, screen } from '@testing-library/react'
import { defaultDateFormat, formatDateTime, setDateFormatPreference, useDateFormat } from './date-format'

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
