import { describe, expect, it } from 'vitest'
import type { User } from '../records'
import { sampleUser } from '../records/testRecords'
import { isInstructor, isNoteTaker } from './roles'

const user = (role: string, userType: string | null) =>
  ({
    ...sampleUser,
    role,
    meta: {
      ...sampleUser.meta,
      orrisfieldAdmin: userType === null ? null : { ...sampleUser.meta.orrisfieldAdmin, user_type: userType },
    },
  }) as User

describe('roles', () => {
  it.each([
    ['Worker', true],
    ['worker', false],
    ['Student', false],
  ])('role %j is a note-taker: %s', (role, expected) => {
    expect(isNoteTaker(user(role, null))).toBe(expected)
  })

  it.each([
    [' Instructor ', true],
    ['instructor', true],
    ['student', false],
    [null, false],
  ])('user type %j is an instructor: %s', (userType, expected) => {
    expect(isInstructor(user('Student', userType))).toBe(expected)
  })

  it('no user has no role', () => {
    expect(isNoteTaker(null)).toBe(false)
    expect(isInstructor(null)).toBe(false)
  })
})
