import { describe, expect, it } from 'vitest'
import { Bookmark, BookmarkColour, Folder, QuizItem, Session, UploadSummary } from './library'
import { sampleBookmark, sampleFolder, sampleSession, sampleUpload } from './testRecords'

describe('session, folder and bookmark records', () => {
  it.each([
    ['an upload without deletedAt', UploadSummary, sampleUpload, true],
    ['an upload whose deletedAt is null', UploadSummary, { ...sampleUpload, deletedAt: null }, true],
    [
      'an upload with a deletedAt date-time',
      UploadSummary,
      { ...sampleUpload, deletedAt: '2024-06-01T00:00:00Z' },
      true,
    ],
    ['an upload whose deletedAt is not a date-time', UploadSummary, { ...sampleUpload, deletedAt: 'yesterday' }, false],
    ['an upload whose size is missing', UploadSummary, { ...sampleUpload, sizeBytes: undefined }, false],
    ['an upload whose size is null', UploadSummary, { ...sampleUpload, sizeBytes: null }, true],
    ['an upload whose size is text', UploadSummary, { ...sampleUpload, sizeBytes: '1024' }, false],
    ['a session', Session, sampleSession, true],
    ['a session without remoteId', Session, { ...sampleSession, remoteId: undefined }, false],
    ['a session with a bad upload', Session, { ...sampleSession, uploads: [{ ...sampleUpload, id: 7 }] }, false],
    ['a folder without the optional fields', Folder, sampleFolder, true],
    [
      'a folder with authors, a count and a role',
      Folder,
      { ...sampleFolder, authors: ['Ada'], sharedWithCount: 3, myAccessRole: 'author' },
      true,
    ],
    ['a folder whose role is null', Folder, { ...sampleFolder, myAccessRole: null }, true],
    ['a folder with an unknown role', Folder, { ...sampleFolder, myAccessRole: 'admin' }, false],
    ['a folder without sharedBy', Folder, { ...sampleFolder, sharedBy: undefined }, false],
    ['a bookmark', Bookmark, sampleBookmark, true],
    ['a bookmark without a word index', Bookmark, { ...sampleBookmark, wordIndex: null }, true],
    ['a bookmark whose colour is pink', Bookmark, { ...sampleBookmark, colour: 'pink' }, false],
    ['a bookmark whose colour is named color', Bookmark, { ...sampleBookmark, colour: undefined, color: 'red' }, false],
    ['a bookmark whose timestamp is text', Bookmark, { ...sampleBookmark, timestamp: '12500' }, false],
    ['a quiz card', QuizItem, { question: 'Q?', answer: 'A' }, true],
    ['a quiz card without an answer', QuizItem, { question: 'Q?' }, false],
  ])('%s → %s', (_, record, value, passes) => {
    expect(record.safeParse(value).success).toBe(passes)
  })

  it('lists the six bookmark colours in order', () => {
    expect(BookmarkColour.options).toEqual(['red', 'orange', 'yellow', 'green', 'blue', 'purple'])
  })

  it('drops an invalid bookmark from the list it came in', () => {
    const items = [sampleBookmark, { ...sampleBookmark, id: 'b-2', colour: 'pink' }, { ...sampleBookmark, id: 'b-3' }]
    const kept = items.flatMap((item) => {
      const result = Bookmark.safeParse(item)
      return result.success ? [result.data] : []
    })
    expect(kept.map((bookmark) => bookmark.id)).toEqual(['b-1', 'b-3'])
  })

  it('drops unknown fields of nested uploads', () => {
    const session = Session.parse({ ...sampleSession, owner: 'x', uploads: [{ ...sampleUpload, url: 'https://cdn' }] })
    expect(session).toEqual(sampleSession)
  })
})
