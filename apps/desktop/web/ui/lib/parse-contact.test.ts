import { parseContact } from './parse-contact'

describe('parseContact', () => {
  it.each([
    ['', { firstName: '', lastName: '', email: '' }],
    ['   ', { firstName: '', lastName: '', email: '' }],
    ['  jane@example.com  ', { firstName: '', lastName: '', email: 'jane@example.com' }],
    ['Jane', { firstName: 'Jane', lastName: '', email: '' }],
    [' Jane   Doe ', { firstName: 'Jane', lastName: 'Doe', email: '' }],
    ['Jane Mary Doe', { firstName: '', lastName: '', email: '' }],
    ['Jane jane@example.com', { firstName: '', lastName: '', email: 'Jane jane@example.com' }],
  ])('%j', (text, expected) => {
    expect(parseContact(text)).toEqual(expected)
  })
})
