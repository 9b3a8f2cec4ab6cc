// Where the viewer's frame meets its transcript, playback and bookmarks.
export {
  PlaybackBar,
  WaveformScrubber,
  useMediaPlayback,
  type MediaPlaybackController,
  type PlaybackBarProps,
  type WaveformScrubberProps,
} from '../playback'
export {
  PlaybackTranscriptPanel,
  SpeakersEditor,
  toMilliseconds,
  type BuiltTranscript,
  type PlaybackTranscriptPanelProps,
  type SpeakersEditorProps,
} from '../transcript'
export {
  BookmarksPanel,
  findNearestWordIndex as bookmarkWordIndex,
  createBookmark,
  deleteBookmark,
  updateBookmarkColour,
  type BookmarksPanelProps,
} from '../bookmarks'
