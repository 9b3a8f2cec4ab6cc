export {
  createBookmark,
  deleteBookmark,
  listBookmarks,
  parseBookmarkColour,
  toBookmark,
  updateBookmarkColour,
  type UploadBookmark,
} from '../api/bookmarksApi'
export { createBookmarksBatch } from '../../recording/bookmarks/bookmarksBatch'
export { findBookmarkExcerpt, findNearestWordIndex, placeBookmark, type BookmarkExcerpt } from './bookmarkPlacement'
export { BookmarksPanel, type BookmarksPanelProps } from './BookmarksPanel'
export { BookmarkCard, type BookmarkCardProps } from './BookmarkCard'
