import { describe, expect, it } from 'vitest'
import { ApiEnvelope } from './envelope'
import {
  FolderAccessList,
  FolderGrantResponse,
  isGrantSuccess,
  StudentInviteRequest,
  StudentInviteResponse,
  StudentPage,
  type FolderGrantResult,
} from './people'

const student = { userId: 'u-1', firstName: 'Ada', lastName: 'Lovelace', email: 'ada@example.com' }

describe('people and access records', () => {
  it.each([
    ['a page of students', StudentPage, { students: [student], nextCursor: 'c2' }, true],
    ['the last page of students', StudentPage, { students: [], nextCursor: null }, true],
    ['a page without a cursor', StudentPage, { students: [] }, false],
    [
      'a student without an e-mail',
      StudentPage,
      { students: [{ ...student, email: undefined }], nextCursor: null },
      false,
    ],
    [
      'an access list',
      FolderAccessList,
      { grants: [{ ...student, createdAt: '2024-01-01T00:00:00Z', role: 'viewer' }] },
      true,
    ],
    [
      'an access grant with the owner role',
      FolderAccessList,
      { grants: [{ ...student, createdAt: '2024-01-01T00:00:00Z', role: 'owner' }] },
      false,
    ],
    [
      'an invitation of one',
      StudentInviteRequest,
      { students: [{ email: 'a@b.c', firstName: 'A', lastName: 'B' }] },
      true,
    ],
    ['an invitation of none', StudentInviteRequest, { students: [] }, false],
    [
      'an invitation of sixteen',
      StudentInviteRequest,
      { students: Array.from({ length: 16 }, () => ({ email: 'a@b.c', firstName: 'A', lastName: 'B' })) },
      false,
    ],
    [
      'an invitation with an empty name',
      StudentInviteRequest,
      { students: [{ email: 'a@b.c', firstName: '', lastName: 'B' }] },
      false,
    ],
  ])('%s → %s', (_, record, value, passes) => {
    expect(record.safeParse(value).success).toBe(passes)
  })

  it.each<[unknown, FolderGrantResult]>([
    ['granted', 'granted'],
    ['regranted', 'regranted'],
    ['already_shared', 'already_shared'],
    ['not_found', 'not_found'],
    ['org_mismatch', 'org_mismatch'],
    ['not_eligible', 'not_eligible'],
    ['error', 'error'],
    ['revoked', 'unknown'],
    [3, 'unknown'],
    [null, 'unknown'],
    [undefined, 'unknown'],
  ])('a grant result of %j reads as %s', (result, expected) => {
    const entry = result === undefined ? { userId: 'u-1' } : { userId: 'u-1', result }
    expect(FolderGrantResponse.parse({ results: [entry] })).toEqual({ results: [{ userId: 'u-1', result: expected }] })
  })

  it.each<[FolderGrantResult, boolean]>([
    ['granted', true],
    ['regranted', true],
    ['already_shared', true],
    ['not_found', false],
    ['org_mismatch', false],
    ['not_eligible', false],
    ['error', false],
    ['unknown', false],
  ])('isGrantSuccess(%s) → %s', (result, expected) => {
    expect(isGrantSuccess(result)).toBe(expected)
  })

  it.each([
    ['an invited student', { email: 'a@x', status: 'invited', student }, { email: 'a@x', status: 'invited', student }],
    [
      'one already in the organisation',
      { email: 'a@x', status: 'already_in_org', student },
      { email: 'a@x', status: 'already_in_org' },
    ],
    [
      'an error with a message',
      { email: 'a@x', status: 'error', message: 'Bad address' },
      { email: 'a@x', status: 'error', message: 'Bad address' },
    ],
    ['an error without a message', { email: 'a@x', status: 'error' }, { email: 'a@x', status: 'error' }],
    ['a status the client does not know', { email: 'a@x', status: 'pending' }, { email: 'a@x', status: 'unknown' }],
    ['a status that is not text', { email: 'a@x', status: 7 }, { email: 'a@x', status: 'unknown' }],
  ])('an invitation entry for %s', (_, entry, expected) => {
    expect(StudentInviteResponse.parse({ results: [entry] })).toEqual({ results: [expected] })
  })

  it.each([
    ['an invited entry without a student', { email: 'a@x', status: 'invited' }],
    ['an invited entry with a broken student', { email: 'a@x', status: 'invited', student: { userId: 'u' } }],
    ['an entry without a status', { email: 'a@x' }],
    ['an entry without an e-mail', { status: 'already_in_org' }],
    ['an unknown entry without an e-mail', { status: 'pending' }],
  ])('the whole invitation answer fails on %s', (_, entry) => {
    const answer = { status: 'success', data: { results: [{ email: 'ok@x', status: 'already_in_org' }, entry] } }
    expect(ApiEnvelope(StudentInviteResponse).safeParse(answer).success).toBe(false)
  })
})
