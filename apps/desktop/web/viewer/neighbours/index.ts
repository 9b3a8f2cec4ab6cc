// Where the viewer meets its transcript, playback and bookmarks. Until those land, the
// exports below are plain stand-ins (each file says so), under the names the viewer wires.
export {
  PlaybackBar,
  WaveformScrubber,
  useMediaPlayback,
  type MediaPlaybackController,
  type PlaybackBarProps,
  type WaveformScrubberProps,
} from './playbackStandIns'
export {
  PlaybackTranscriptPanel,
  SpeakersEditor,
  toMilliseconds,
  type BuiltTranscript,
  type PlaybackTranscriptPanelProps,
  type SpeakersEditorProps,
} from './transcriptStandIns'
export {
  BookmarksPanel,
  bookmarkWordIndex,
  createBookmark,
  deleteBookmark,
  updateBookmarkColour,
  type BookmarksPanelProps,
} from './bookmarkStandIns'
