import { describe, expect, it } from 'vitest'
import { AuthTokens, LoginResponse, SignUpResponse, User } from './account'
import { sampleTokens, sampleUser } from './testRecords'

function without<T extends object>(value: T, key: keyof T): Partial<T> {
  const copy = { ...value }
  delete copy[key]
  return copy
}

describe('account records', () => {
  it.each([
    ['the sample user', User, sampleUser, true],
    [
      'a user without an organisation',
      User,
      { ...sampleUser, meta: { ...sampleUser.meta, orrisfieldAdmin: null } },
      true,
    ],
    [
      'a user whose orrisfieldAdmin key is missing',
      User,
      { ...sampleUser, meta: without(sampleUser.meta, 'orrisfieldAdmin') },
      false,
    ],
    ['a user whose name has no fullName', User, { ...sampleUser, name: { firstName: 'A', lastName: 'B' } }, false],
    ['a user with deleted as text', User, { ...sampleUser, deleted: 'false' }, false],
    [
      'an organisation without summary notes',
      User,
      {
        ...sampleUser,
        meta: { ...sampleUser.meta, orrisfieldAdmin: { ...sampleUser.meta.orrisfieldAdmin, services: {} } },
      },
      true,
    ],
    [
      'an organisation whose active flag is text',
      User,
      {
        ...sampleUser,
        meta: {
          ...sampleUser.meta,
          orrisfieldAdmin: {
            ...sampleUser.meta.orrisfieldAdmin,
            organization: { ...sampleUser.meta.orrisfieldAdmin.organization, active: '1' },
          },
        },
      },
      false,
    ],
    ['the sample tokens', AuthTokens, sampleTokens, true],
    ['tokens of another type', AuthTokens, { ...sampleTokens, tokenType: 'Bearer' }, false],
    ['tokens whose expiry is no date-time', AuthTokens, { ...sampleTokens, accessTokenExpiresAt: 'tomorrow' }, false],
    [
      'tokens with an offset expiry',
      AuthTokens,
      { ...sampleTokens, accessTokenExpiresAt: '2030-01-01T00:00:00+02:00' },
      true,
    ],
    ['a login answer', LoginResponse, { ...sampleTokens, self: sampleUser }, true],
    ['a login answer without self', LoginResponse, sampleTokens, false],
    ['a sign-up answer', SignUpResponse, { ...sampleUser, auth: sampleTokens }, true],
  ])('%s → %s', (_, record, value, passes) => {
    expect(record.safeParse(value).success).toBe(passes)
  })

  it('drops unknown fields at every level and keeps date-times as sent', () => {
    const answer = {
      ...sampleUser,
      avatar: 'x.png',
      name: { ...sampleUser.name, nickname: 'A' },
      meta: { ...sampleUser.meta, legacy: true, qv: { ...sampleUser.meta.qv, extra: 1 } },
    }
    const user = User.parse(answer)
    expect(user).toEqual(sampleUser)
    expect(user.meta.fenwyre.createdAt).toBe('2024-01-01T00:00:00Z')
  })
})
