export { findBookmarkExcerpt, findNearestWordIndex, placeBookmark, type BookmarkExcerpt } from './bookmarkPlacement'
export { BookmarksPanel, type BookmarksPanelProps } from './BookmarksPanel'
export { BookmarkCard, type BookmarkCardProps } from './BookmarkCard'
