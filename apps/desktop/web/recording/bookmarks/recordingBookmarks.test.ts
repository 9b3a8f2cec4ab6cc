import {
  clearRecordingBookmarks,
  getRecordingBookmarkTimestamps,
  loadRecordingBookmarks,
  newRecordingBookmark,
  recordingBookmarksKey,
  saveRecordingBookmarks,
} from './recordingBookmarks'

beforeEach(() => localStorage.clear())

describe('recording bookmarks in local storage', () => {
  it('keeps the bookmarks of one recording in the order taken', () => {
    const taken = [newRecordingBookmark(12), newRecordingBookmark(3), newRecordingBookmark(40)]
    saveRecordingBookmarks('local-1', taken)
    expect(localStorage.getItem(recordingBookmarksKey('local-1'))).not.toBeNull()
    expect(getRecordingBookmarkTimestamps('local-1')).toEqual([12, 3, 40])
    expect(getRecordingBookmarkTimestamps('local-2')).toEqual([])
    clearRecordingBookmarks('local-1')
    expect(loadRecordingBookmarks('local-1')).toEqual([])
  })

  it.each([
    ['text that is not JSON', '{oops', 0],
    ['JSON that is not a list', '{"timestamp": 4}', 0],
    ['a list with one malformed element', JSON.stringify([newRecordingBookmark(4), { id: 'x', timestamp: 'late' }]), 1],
  ])('reads %s defensively', (_case, stored, count) => {
    localStorage.setItem(recordingBookmarksKey('local-1'), stored)
    expect(loadRecordingBookmarks('local-1')).toHaveLength(count)
  })

  it('makes bookmarks named bm- with the time, blue, at word 0', () => {
    const bookmark = newRecordingBookmark(7, new Date(Date.UTC(2026, 0, 2, 3, 4, 5)))
    expect(bookmark).toMatchObject({
      timestamp: 7,
      wordIndex: 0,
      colour: 'blue',
      updatedAt: '2026-01-02T03:04:05.000Z',
    })
    expect(bookmark.id).toMatch(/^bm-1767323045000-[0-9a-z]{1,6}$/)
  })
})
