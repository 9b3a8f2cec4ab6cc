import { ApiEnvelope, checkRecord } from '../../core/records'
import { revokeFolderAccess } from './accessApi'
import { archiveFolder, getFolder } from './foldersApi'
import { ServerFolder, ServerFolderDetail, toFolder, toFolderDetail, withOwnerRole } from './folderRecords'
import { isSessionCurrent } from './isSessionCurrent'
import { peopleQueryString } from './peopleApi'

const serverFolder = {
  id: '6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e',
  title: 'Biology',
  createdAt: '2024-02-01T10:00:00.000Z',
  updatedAt: '2024-02-02T10:00:00.000Z',
  archivedAt: null,
  deletedAt: null,
  isShared: true,
  sharedBy: { fullName: 'Ada Lovelace' },
  authors: [{ fullName: 'Grace Hopper' }, { fullName: 'Alan Turing' }],
  sharedWithCount: 4,
  myAccessRole: 'viewer',
}

function without<K extends keyof typeof serverFolder>(key: K) {
  const { [key]: _left, ...rest } = serverFolder
  return rest
}

describe('folder records', () => {
  it.each<[string, unknown, boolean | 'fails']>([
    ['true', true, true],
    ['false', false, false],
    ['null', null, false],
    ['missing', undefined, false],
    ['0', 0, false],
    ['2', 2, true],
    ['"0"', '0', false],
    ['"false"', 'false', false],
    ['the empty text', '', false],
    ['"1"', '1', true],
    ['"true"', 'true', true],
    ['"yes"', 'yes', 'fails'],
    ['a list', [], 'fails'],
  ])('isShared %s', (_, value, expected) => {
    const parsed = ServerFolder.safeParse({ ...serverFolder, isShared: value })
    if (expected === 'fails') expect(parsed.success).toBe(false)
    else expect(parsed.success && toFolder(parsed.data).remoteIsShared).toBe(expected)
  })

  it('maps every field, keeping the server date texts', () => {
    expect(toFolder(ServerFolder.parse({ ...serverFolder, archivedAt: 'not a date' }))).toEqual({
      localId: serverFolder.id,
      remoteId: serverFolder.id,
      title: 'Biology',
      localCreatedAt: serverFolder.createdAt,
      remoteCreatedAt: serverFolder.createdAt,
      localUpdatedAt: serverFolder.updatedAt,
      remoteUpdatedAt: serverFolder.updatedAt,
      localDeletedAt: null,
      remoteDeletedAt: null,
      localArchivedAt: 'not a date',
      remoteArchivedAt: 'not a date',
      remoteIsShared: true,
      sharedBy: 'Ada Lovelace',
      authors: ['Grace Hopper', 'Alan Turing'],
      sharedWithCount: 4,
      myAccessRole: 'viewer',
    })
  })

  it('reads missing optional fields as nothing, and only null roles as the owner after a change', () => {
    const bare = toFolder(
      ServerFolder.parse({
        ...without('sharedBy'),
        authors: undefined,
        sharedWithCount: undefined,
        myAccessRole: undefined,
      }),
    )
    expect(bare).toMatchObject({ sharedBy: null, authors: [], myAccessRole: null })
    expect('sharedWithCount' in bare).toBe(false)
    expect(withOwnerRole(bare).myAccessRole).toBe('owner')
    expect(withOwnerRole(toFolder(ServerFolder.parse(serverFolder))).myAccessRole).toBe('viewer')
  })

  it.each(['archivedAt', 'deletedAt', 'id', 'title'] as const)('refuses a folder without %s', (key) => {
    expect(ServerFolder.safeParse(without(key)).success).toBe(false)
  })

  it('maps the sessions of a detail answer without uploads', () => {
    const session = {
      id: 's-1',
      title: 'Cells',
      createdAt: '2024-02-03T10:00:00.000Z',
      updatedAt: '2024-02-03T11:00:00.000Z',
      deletedAt: null,
      archivedAt: '2024-02-04T10:00:00.000Z',
      originalCreatedAt: '2024-02-03T09:00:00.000Z',
      folderId: serverFolder.id,
      isShared: 1,
      uploads: [{ ignored: true }],
    }
    const detail = toFolderDetail(
      checkRecord(ApiEnvelope(ServerFolderDetail), {
        status: 'success',
        data: { ...serverFolder, sessions: [session] },
      }).data,
    )
    expect(detail.sessions).toEqual([
      {
        localId: 's-1',
        remoteId: 's-1',
        title: 'Cells',
        localCreatedAt: session.createdAt,
        remoteCreatedAt: session.createdAt,
        localUpdatedAt: session.updatedAt,
        remoteUpdatedAt: session.updatedAt,
        localDeletedAt: null,
        remoteDeletedAt: null,
        localArchivedAt: session.archivedAt,
        remoteArchivedAt: session.archivedAt,
        remoteIsShared: true,
        folderId: serverFolder.id,
        uploads: [],
        originalCreatedAt: session.originalCreatedAt,
      },
    ])
  })
})

describe('isSessionCurrent', () => {
  const day = 24 * 60 * 60 * 1000
  const at = (offset: number) => new Date(Date.now() + offset).toISOString()
  it.each<[string, string | null, string | null, boolean]>([
    ['neither date', null, null, true],
    ['archived yesterday', at(-day), null, false],
    ['deleted yesterday', null, at(-day), false],
    ['archived next week', at(7 * day), null, true],
    ['an archive date that does not parse', 'soon', null, true],
  ])('%s', (_, archivedAt, deletedAt, current) => {
    const session = { remoteArchivedAt: archivedAt, remoteDeletedAt: deletedAt } as Parameters<
      typeof isSessionCurrent
    >[0]
    expect(isSessionCurrent(session)).toBe(current)
  })
})

describe('the people query', () => {
  const uuid = '6F1C0A52-8A8E-4D47-9D5E-3F1F2B4C5D6E'
  it.each<[string, Parameters<typeof peopleQueryString>[0], string]>([
    ['nothing set', {}, ''],
    ['empty members', { query: '', cursor: '', userIds: [] }, ''],
    ['only UUIDs among the ids', { query: '', userIds: ['u-1', uuid] }, `?userIds=${uuid}`],
    [
      'q, cursor and ids in that order',
      { userIds: [uuid, uuid], cursor: '20', query: 'ada' },
      `?q=ada&cursor=20&userIds=${uuid}%2C${uuid}`,
    ],
    ['the text as typed, form-encoded', { query: ' Ada L&o ' }, '?q=+Ada+L%26o+'],
  ])('%s', (_, query, expected) => {
    expect(peopleQueryString(query)).toBe(expected)
  })
})

describe('folder ids', () => {
  it.each(['', '..', 'not-a-folder', '6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e/../x'])(
    'refuses %j before any request',
    async (id) => {
      const fetch = vi.spyOn(globalThis, 'fetch')
      await expect(getFolder(id)).rejects.toThrow(RangeError)
      await expect(archiveFolder(id)).rejects.toThrow(RangeError)
      await expect(revokeFolderAccess(id, 'u-1')).rejects.toThrow(RangeError)
      expect(fetch).not.toHaveBeenCalled()
      fetch.mockRestore()
    },
  )
})
