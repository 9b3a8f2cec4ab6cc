import { describe, expect, it } from 'vitest'
import {
  formErrorText,
  fullNameOf,
  isValidEmailAddress,
  LoginForm,
  passwordRules,
  SignUpForm,
  signUpFieldRules,
} from './formRecords'

describe('e-mail addresses', () => {
  it.each([
    ['ada@example.com', true],
    ['ada+notes@example.co.uk', true],
    ["o'neil_x-y@mail-host.example.org", true],
    ['ADA@EXAMPLE.COM', true],
    ['a', false],
    ['ada..l@example.com', false],
    ['.ada@example.com', false],
    ['ada.@example.com', false],
    ['ada@example.c', false],
    ['ada@example..com', false],
    ['ada@-example.com', false],
    ['ada example@example.com', false],
    ['ada@example.com ', false],
    ['ådå@example.com', false],
    ['ada@example', false],
  ])('%s is valid: %s', (address, valid) => {
    expect(isValidEmailAddress(address)).toBe(valid)
  })

  it('reports an empty address as required first', () => {
    const result = LoginForm.safeParse({ email: '', password: 'x', rememberMe: false })
    expect(result.success).toBe(false)
    expect(result.error?.issues[0]?.message).toBe('Email is required')
  })
})

describe('the password checklist', () => {
  const met = (value: string) => passwordRules.filter((rule) => rule.test(value)).map((rule) => rule.label)
  it.each([
    ['abcdefgh', ['8 characters minimum', 'A lowercase letter (a-z)']],
    [
      'Abcdef1!',
      [
        '8 characters minimum',
        'An uppercase letter (A-Z)',
        'A lowercase letter (a-z)',
        'A number (0-9)',
        'A special character',
      ],
    ],
    [
      'Abcdefg1é',
      [
        '8 characters minimum',
        'An uppercase letter (A-Z)',
        'A lowercase letter (a-z)',
        'A number (0-9)',
        'A special character',
      ],
    ],
    ['', []],
  ])('%j meets %j', (value, labels) => {
    expect(met(value)).toEqual(labels)
  })

  it('gives the first rule that fails as the error', () => {
    const result = signUpFieldRules.password.safeParse('abcdefgh')
    expect(result.error?.issues[0]?.message).toBe('An uppercase letter (A-Z)')
  })
})

describe('the sign-up record', () => {
  const valid = {
    firstName: 'Ada',
    lastName: 'Lovelace',
    name: '',
    email: 'ada@example.com',
    country: 'GB',
    password: 'Analytical1!',
    confirmPassword: 'Analytical1!',
  }
  // The first message of each field, as the form shows it.
  const messages = (values: object) => {
    const first = new Map<string, string>()
    for (const issue of SignUpForm.safeParse(values).error?.issues ?? []) {
      const path = issue.path.join('.')
      if (!first.has(path)) first.set(path, issue.message)
    }
    return [...first.entries()]
  }

  it.each([
    ['valid values', valid, []],
    [
      'different passwords',
      { ...valid, confirmPassword: 'Analytical2!' },
      [['confirmPassword', 'Passwords do not match']],
    ],
    ['a first name of spaces', { ...valid, firstName: '   ' }, [['firstName', 'First name is required']]],
    ['a last name of spaces', { ...valid, lastName: ' \t' }, [['lastName', 'Last name is required']]],
    ['no country', { ...valid, country: '' }, [['country', 'Country is required']]],
    ['no confirmation', { ...valid, confirmPassword: '' }, [['confirmPassword', 'Please confirm your password']]],
  ])('%s', (_, values, expected) => {
    expect(messages(values)).toEqual(expected)
  })

  it('builds the full name from the trimmed first and last names', () => {
    expect(fullNameOf({ firstName: ' Ada', lastName: 'Lovelace ' })).toBe('Ada Lovelace')
  })
})

describe('formErrorText', () => {
  it.each([
    ['text', 'text'],
    [{ message: 'from an issue' }, 'from an issue'],
    [42, '42'],
    [undefined, ''],
    [null, ''],
  ])('%j reads %j', (error, text) => {
    expect(formErrorText(error)).toBe(text)
  })
})
