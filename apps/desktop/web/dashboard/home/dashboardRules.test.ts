import { sampleFolder, sampleSession } from '../../core/records/testRecords'
import type { Folder, Session, UploadSummary } from '../../core/records'
import { sortRows, type NotesStatus } from '../../sessions'
import { archivePageOf } from '../archive/archivePaging'
import { grantResultToastKey } from '../pages/grantResultToast'
import { draggedIds, filterByQuery, folderSortValue, sessionSortValue, toggled } from './homeRules'

const upload = (mimeType: string) => ({ mimeType }) as UploadSummary
const session = (localId: string, title: string, extra: Partial<Session> = {}): Session => ({
  ...(sampleSession as Session),
  localId,
  remoteId: localId,
  title,
  ...extra,
})
const folder = (localId: string, title: string, extra: Partial<Folder> = {}): Folder => ({
  ...(sampleFolder as Folder),
  localId,
  title,
  ...extra,
})

describe('the archive pages folders before sessions', () => {
  const folders = Array.from({ length: 8 }, (_, index) => `f${index + 1}`)
  const sessions = Array.from({ length: 5 }, (_, index) => `s${index + 1}`)

  it.each([
    [1, folders, ['s1', 's2']],
    [2, [], ['s3', 's4', 's5']],
    // A page past the end shows the last one.
    [9, [], ['s3', 's4', 's5']],
  ])('page %i', (page, wantedFolders, wantedSessions) => {
    const slice = archivePageOf(folders, sessions, page, 10)
    expect(slice.folders).toEqual(wantedFolders)
    expect(slice.sessions).toEqual(wantedSessions)
    expect(slice.total).toBe(13)
    expect(slice.totalPages).toBe(2)
  })

  it('fills a page of only sessions from the first place, and keeps one empty page', () => {
    expect(archivePageOf([], ['a', 'b'], 1, 5).sessions).toEqual(['a', 'b'])
    expect(archivePageOf(['f'], ['a', 'b', 'c'], 2, 2)).toMatchObject({ folders: [], sessions: ['b', 'c'] })
    expect(archivePageOf([], [], 3, 10)).toMatchObject({ page: 1, totalPages: 1, total: 0 })
  })
})

describe('sort values of the dashboard lists', () => {
  const noteStatuses = new Map<string, NotesStatus>([
    ['b', 'done'],
    ['c', 'requested'],
  ])
  const sessions = [
    session('a', 'Alpha', {
      uploads: [upload('audio/webm'), upload('application/pdf'), upload('image/png')],
      originalCreatedAt: '2026-03-01T00:00:00Z',
    }),
    session('b', 'bravo', { uploads: [upload('audio/webm')], originalCreatedAt: '2026-01-01T00:00:00Z' }),
    session('c', 'Charlie', {
      uploads: [upload('video/mp4'), upload('text/plain')],
      originalCreatedAt: '2026-02-01T00:00:00Z',
    }),
  ]
  const order = (key: string, direction: 'asc' | 'desc' = 'asc') =>
    sortRows(sessions, { key, direction }, (row, column) => sessionSortValue(row, column, noteStatuses)).map(
      (row) => row.localId,
    )

  it.each([
    ['name', 'asc', ['a', 'b', 'c']],
    ['created', 'asc', ['b', 'c', 'a']],
    // The supplementary files the rows show, not every upload.
    ['files', 'asc', ['b', 'c', 'a']],
    ['files', 'desc', ['a', 'c', 'b']],
    // The badges shown; a session without one goes last either way.
    ['notesStatus', 'asc', ['c', 'b', 'a']],
    ['notesStatus', 'desc', ['b', 'c', 'a']],
  ] as const)('sessions by %s %s', (key, direction, wanted) => {
    expect(order(key, direction)).toEqual(wanted)
  })

  it('folders by their count (0 when absent) and by the server date before the local one', () => {
    const folders = [
      folder('x', 'X', { remoteCreatedAt: null, localCreatedAt: '2026-05-01T00:00:00Z' }),
      folder('y', 'Y', { remoteCreatedAt: '2026-04-01T00:00:00Z', localCreatedAt: '2026-06-01T00:00:00Z' }),
    ]
    const counts = { y: 3 }
    const by = (key: string) =>
      sortRows(folders, { key, direction: 'asc' }, (row, column) => folderSortValue(row, column, counts)).map(
        (row) => row.localId,
      )
    expect(by('sessions')).toEqual(['x', 'y'])
    expect(by('created')).toEqual(['y', 'x'])
    expect(folderSortValue(folders[0]!, 'actions', counts)).toBeNull()
  })
})

describe('selection', () => {
  it('drags the whole selection in its order from a selected session, else that session alone', () => {
    const selected = toggled(toggled(new Set(), 'c', true), 'a', true)
    expect(draggedIds('a', selected)).toEqual(['c', 'a'])
    expect(draggedIds('b', selected)).toEqual(['b'])
  })

  it('matches titles case-insensitively on the trimmed query', () => {
    const items = [{ title: 'Biology 101' }, { title: 'Chemistry' }]
    expect(filterByQuery(items, '  bIO ')).toEqual([{ title: 'Biology 101' }])
    expect(filterByQuery(items, '   ')).toEqual(items)
  })
})

describe('the grants made with a new folder', () => {
  const response = (...results: string[]) =>
    ({ results: results.map((result, index) => ({ userId: `u${index}`, result })) }) as Parameters<
      typeof grantResultToastKey
    >[0]

  it.each([
    [['granted', 'regranted', 'already_shared'], null],
    [['granted', 'error'], 'folder.share.errorServer'],
    [['not_eligible', 'granted'], 'folder.share.errorValidation'],
    [['not_found', 'org_mismatch'], 'folder.share.errorValidation'],
    [['error', 'org_mismatch'], 'folder.share.errorGeneric'],
  ])('%j reports %s', (results, key) => {
    expect(grantResultToastKey(response(...results))).toBe(key)
  })
})
