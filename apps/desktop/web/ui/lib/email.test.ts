import { isValidEmail, normalizeEmail } from './email'

describe('isValidEmail', () => {
  it.each([
    ['a@b.c', true],
    ['first.last@example.co.uk', true],
    ['name@domain', false],
    ['@b.c', false],
    ['a@.c', false],
    ['a@..c', true],
    ['a@b.c.d', true],
    ['a@b.', false],
    ['a@@b.c', false],
    ['a@b@c.d', false],
    ['a b@c.d', false],
    [' a@b.c', false],
    ['a@b.c ', false],
    ['', false],
  ])('%j → %s', (value, expected) => {
    expect(isValidEmail(value)).toBe(expected)
  })
})

describe('normalizeEmail', () => {
  it('removes every blank and lower-cases', () => {
    expect(normalizeEmail('  Jane.Doe @ Example.COM \t')).toBe('jane.doe@example.com')
  })
})
