import { describe, expect, it } from 'vitest'
import { sampleUpload } from '../../core/records/testRecords'
import { sessionListQueryString } from './sessionListQuery'
import { toSession, withoutDeleted, type ServerSession } from './sessionRecords'

const serverSession: ServerSession = {
  id: 's-1',
  title: 'Lecture',
  createdAt: '2024-05-01T10:00:00Z',
  updatedAt: '2024-05-02T10:00:00Z',
  deletedAt: null,
  archivedAt: '2024-05-03T10:00:00Z',
  folderId: 'f-1',
  originalCreatedAt: '2024-04-30T09:00:00Z',
}

describe('sessionListQueryString', () => {
  it.each([
    [{}, 'perPage=20&currentPage=1'],
    [{ includeArchived: 'only' as const }, 'perPage=20&currentPage=1&includeArchived=only'],
    [
      {
        includeSessionsInFolders: 'exclude' as const,
        order: 'desc' as const,
        perPage: 5,
        orderBy: 'createdAt' as const,
        includeDeleted: 'exclude' as const,
        currentPage: 3,
        includeArchived: 'include' as const,
      },
      'perPage=5&currentPage=3&orderBy=createdAt&order=desc&includeArchived=include&includeDeleted=exclude&includeSessionsInFolders=exclude',
    ],
  ])('%j gives %s', (query, expected) => {
    expect(sessionListQueryString(query)).toBe(expected)
  })
})

describe('withoutDeleted', () => {
  it('keeps entries whose deletedAt is absent, null or empty, in their order', () => {
    const entries = [
      { id: 'a' },
      { id: 'b', deletedAt: '2024-01-01T00:00:00Z' },
      { id: 'c', deletedAt: null },
      { id: 'd', deletedAt: '' },
    ]
    expect(withoutDeleted(entries).map((entry) => entry.id)).toEqual(['a', 'c', 'd'])
  })
})

describe('toSession', () => {
  it('maps every field, local and remote alike', () => {
    expect(toSession({ ...serverSession, isShared: true, uploads: [{ ...sampleUpload, deletedAt: null }] })).toEqual({
      localId: 's-1',
      remoteId: 's-1',
      title: 'Lecture',
      localCreatedAt: '2024-05-01T10:00:00Z',
      remoteCreatedAt: '2024-05-01T10:00:00Z',
      localUpdatedAt: '2024-05-02T10:00:00Z',
      remoteUpdatedAt: '2024-05-02T10:00:00Z',
      localDeletedAt: null,
      remoteDeletedAt: null,
      localArchivedAt: '2024-05-03T10:00:00Z',
      remoteArchivedAt: '2024-05-03T10:00:00Z',
      remoteIsShared: true,
      folderId: 'f-1',
      uploads: [sampleUpload],
      originalCreatedAt: '2024-04-30T09:00:00Z',
    })
  })

  it.each([[null], [undefined]])('reads isShared %s as false and a missing upload list as empty', (isShared) => {
    const session = toSession({ ...serverSession, isShared })
    expect(session.remoteIsShared).toBe(false)
    expect(session.uploads).toEqual([])
  })

  it('drops deleted uploads, keeps one whose deletedAt is empty, and nulls a missing duration', () => {
    const { duration: _duration, ...noDuration } = sampleUpload
    const session = toSession({
      ...serverSession,
      uploads: [
        { ...sampleUpload, id: 'gone', deletedAt: '2024-05-01T11:00:00Z' },
        { ...noDuration, id: 'kept', deletedAt: '' },
      ],
    })
    expect(session.uploads.map((upload) => [upload.id, upload.duration])).toEqual([['kept', null]])
    expect(session.uploads[0]).not.toHaveProperty('deletedAt')
  })
})
