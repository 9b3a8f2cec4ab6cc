import { ApiError } from '../../core/http'
import { FolderGrantResult, type FolderAccessGrant } from '../../core/records'
import {
  accessChange,
  addUnknownPeople,
  appendPending,
  pendingAfterLoad,
  pendingAfterPartialFailure,
} from '../people/pendingGrants'
import { anyGrantSucceeded } from './grantThenShare'
import { grantResultClass, saveAccessChange } from './saveAccessChange'

const grant = (userId: string): FolderAccessGrant => ({
  userId,
  firstName: userId.toUpperCase(),
  lastName: 'Tester',
  email: `${userId}@example.com`,
  createdAt: '2024-01-01T00:00:00Z',
  role: 'viewer',
})
const ids = (list: { userId: string }[]) => list.map((entry) => entry.userId)

describe('grant results', () => {
  it.each<[unknown, string]>([
    ['granted', 'succeeded'],
    ['regranted', 'succeeded'],
    ['already_shared', 'succeeded'],
    ['error', 'serverFailed'],
    ['not_found', 'refused'],
    ['org_mismatch', 'refused'],
    ['not_eligible', 'refused'],
    ['something new', 'refused'],
    [undefined, 'refused'],
  ])('%s is %s', (result, kind) => {
    expect(grantResultClass(FolderGrantResult.parse(result))).toBe(kind)
  })

  it('counts a person the answer leaves out as granted', () => {
    const grants = [{ userId: 'a' }, { userId: 'b' }]
    expect(anyGrantSucceeded(grants, { results: [{ userId: 'a', result: 'not_found' }] })).toBe(true)
    expect(
      anyGrantSucceeded(grants, {
        results: [
          { userId: 'a', result: 'not_found' },
          { userId: 'b', result: 'error' },
        ],
      }),
    ).toBe(false)
  })
})

describe('the pending set', () => {
  it('differs from the saved grants by what is added and what is taken away', () => {
    const change = accessChange([grant('a'), grant('b')], [{ userId: 'b' }, { userId: 'c' }])
    expect(ids(change.toGrant)).toEqual(['c'])
    expect(ids(change.toRevoke)).toEqual(['a'])
  })

  it('keeps people added while the grants loaded, after the loaded ones', () => {
    expect(ids(pendingAfterLoad([grant('a'), grant('b')], [{ userId: 'c' }, { userId: 'a' }]))).toEqual(['a', 'b', 'c'])
  })

  it('after a partial failure keeps failed removals removed and failed additions pending', () => {
    const change = { toGrant: [{ userId: 'x' }, { userId: 'y' }], toRevoke: [grant('a')] }
    // x was granted; y was refused; revoking a failed.
    expect(ids(pendingAfterPartialFailure([grant('a'), grant('b'), grant('x')], change))).toEqual(['b', 'x', 'y'])
  })

  it('appends each new person once and keeps the map when nobody is new', () => {
    expect(ids(appendPending([{ userId: 'a' }], ['b', 'a', 'b']))).toEqual(['a', 'b'])
    const people = addUnknownPeople(new Map(), [grant('a')])
    expect(addUnknownPeople(people, [grant('a')])).toBe(people)
    expect(addUnknownPeople(people, [grant('b')]).size).toBe(2)
  })
})

describe('saving a change', () => {
  it('grants once, revokes in parallel, and counts a revocation already gone as done', async () => {
    const revoked: string[] = []
    const outcome = await saveAccessChange(
      'f',
      { toGrant: [{ userId: 'n' }, { userId: 'e' }], toRevoke: [grant('gone'), grant('ok'), grant('broken')] },
      async (_, grants) => ({
        results: grants.map(({ userId }) => ({ userId, result: userId === 'e' ? 'error' : 'granted' }) as const),
      }),
      async (_, userId) => {
        revoked.push(userId)
        if (userId === 'gone') throw new ApiError(404, null)
        if (userId === 'broken') throw new ApiError(500, null)
      },
    )
    expect(revoked.sort()).toEqual(['broken', 'gone', 'ok'])
    expect([...outcome.serverFailed].sort()).toEqual(['broken', 'e'])
    expect([...outcome.refused]).toEqual([])
  })

  it('revokes nothing when the grant call fails', async () => {
    const revoke = vi.fn(async () => {})
    await expect(
      saveAccessChange(
        'f',
        { toGrant: [{ userId: 'n' }], toRevoke: [grant('a')] },
        async () => Promise.reject(new ApiError(422, null)),
        revoke,
      ),
    ).rejects.toMatchObject({ status: 422 })
    expect(revoke).not.toHaveBeenCalled()
  })
})
