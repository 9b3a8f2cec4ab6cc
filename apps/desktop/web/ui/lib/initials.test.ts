import { getInitials } from './initials'

describe('getInitials', () => {
  it.each([
    ['', '?'],
    ['   ', '?'],
    ['ada', 'A'],
    ['  ada  lovelace ', 'AL'],
    ['Ada King Lovelace', 'AL'],
    ['élodie durand', 'ÉD'],
  ])('%j → %s', (name, expected) => {
    expect(getInitials(name)).toBe(expected)
  })
})
