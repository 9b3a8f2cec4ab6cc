import type { User } from '../../records'

/** The stored user text as a record; fails on text that is not a JSON object. */
export function parseStoredUser(text: string): User {
  const value: unknown = JSON.parse(text)
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    throw new Error('The stored user is not a record')
  }
  return value as User
}
