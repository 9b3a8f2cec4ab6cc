import { z } from 'zod'
import { Bookmark, BookmarkColour } from './library'

export const PanelId = z.enum(['transcript', 'notes', 'proNotes', 'assistant', 'document', 'bookmarks', 'video'])
export type PanelId = z.infer<typeof PanelId>

export const panelTitleKeys: Readonly<Record<PanelId, string>> = {
  transcript: 'session.transcript',
  notes: 'session.personalNotes',
  proNotes: 'session.proNotes',
  assistant: 'session.studyAssistant',
  document: 'session.document',
  bookmarks: 'session.bookmarks',
  video: 'session.video',
}

export const PopoutLifecycleState = z.enum(['opened', 'ready', 'closed'])
export type PopoutLifecycleState = z.infer<typeof PopoutLifecycleState>

// The transport fills in the sender's label; payload builders never set it.
const sourceLabel = z.string().optional()

export const PlaybackStatePayload = z.object({
  sessionId: z.string(),
  currentTimeMs: z.number(),
  isPlaying: z.boolean(),
  durationMs: z.number().nullable(),
})
export type PlaybackStatePayload = z.infer<typeof PlaybackStatePayload>

export const SeekRequestPayload = z.object({ sessionId: z.string(), timeMs: z.number(), sourceLabel })
export type SeekRequestPayload = z.infer<typeof SeekRequestPayload>

export const AddBookmarkPayload = z.object({ sessionId: z.string(), sourceLabel })
export type AddBookmarkPayload = z.infer<typeof AddBookmarkPayload>

// The insert id comes back in the notes window's acknowledgement once its editor applied it.
export const NotesInsertPayload = z.object({ sessionId: z.string(), html: z.string(), insertId: z.string() })
export type NotesInsertPayload = z.infer<typeof NotesInsertPayload>

export const NotesInsertAckPayload = z.object({ sessionId: z.string(), insertId: z.string(), sourceLabel })
export type NotesInsertAckPayload = z.infer<typeof NotesInsertAckPayload>

// Plain text: the main window makes the paragraph, so a pop-out cannot put markup into the notes.
export const AddToNotesRequestPayload = z.object({ sessionId: z.string(), text: z.string(), sourceLabel })
export type AddToNotesRequestPayload = z.infer<typeof AddToNotesRequestPayload>

export const PopoutLifecyclePayload = z.object({
  sessionId: z.string(),
  panelId: PanelId,
  windowLabel: z.string(),
  state: PopoutLifecycleState,
  sourceLabel,
})
export type PopoutLifecyclePayload = z.infer<typeof PopoutLifecyclePayload>

export const PopoutHelloPayload = z.object({})
export type PopoutHelloPayload = z.infer<typeof PopoutHelloPayload>

export const BookmarksPayload = z.object({ sessionId: z.string(), bookmarks: z.array(Bookmark) })
export type BookmarksPayload = z.infer<typeof BookmarksPayload>

export const BookmarkRemovePayload = z.object({ sessionId: z.string(), bookmarkId: z.string(), sourceLabel })
export type BookmarkRemovePayload = z.infer<typeof BookmarkRemovePayload>

export const BookmarkColourPayload = z.object({
  sessionId: z.string(),
  bookmarkId: z.string(),
  colour: BookmarkColour,
  sourceLabel,
})
export type BookmarkColourPayload = z.infer<typeof BookmarkColourPayload>

export const TranscriptConfigPayload = z.object({
  sessionId: z.string(),
  names: z.record(z.string(), z.string()),
  colours: z.record(z.string(), z.string()),
  showSpeakers: z.boolean(),
  showTimestamps: z.boolean(),
})
export type TranscriptConfigPayload = z.infer<typeof TranscriptConfigPayload>

export const popoutEvents = {
  playbackState: 'qv:playback-state',
  seekRequest: 'qv:seek-request',
  addBookmark: 'qv:add-bookmark',
  notesInsert: 'qv:notes-insert',
  notesInsertAck: 'qv:notes-insert-ack',
  addToNotesRequest: 'qv:add-to-notes-request',
  lifecycle: 'qv:popout-lifecycle',
  hello: 'qv:popout-hello',
  bookmarks: 'qv:bookmarks',
  bookmarkRemove: 'qv:bookmark-remove',
  bookmarkColour: 'qv:bookmark-colour',
  transcriptConfig: 'qv:transcript-config',
} as const
export type PopoutEventKey = keyof typeof popoutEvents

/** The payload record each bus event carries. */
export const popoutEventPayloads = {
  playbackState: PlaybackStatePayload,
  seekRequest: SeekRequestPayload,
  addBookmark: AddBookmarkPayload,
  notesInsert: NotesInsertPayload,
  notesInsertAck: NotesInsertAckPayload,
  addToNotesRequest: AddToNotesRequestPayload,
  lifecycle: PopoutLifecyclePayload,
  hello: PopoutHelloPayload,
  bookmarks: BookmarksPayload,
  bookmarkRemove: BookmarkRemovePayload,
  bookmarkColour: BookmarkColourPayload,
  transcriptConfig: TranscriptConfigPayload,
} as const satisfies Record<PopoutEventKey, z.ZodType>
