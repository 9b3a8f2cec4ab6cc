// The main window's side of the pop-out bus for the session on screen.
import { useEffect, useMemo, useRef } from 'react'
import { useShallow } from 'zustand/react/shallow'
import { i18nInstance } from '../../i18n'
import {
  AddBookmarkPayload,
  AddToNotesRequestPayload,
  BookmarkColourPayload,
  BookmarkRemovePayload,
  NotesInsertAckPayload,
  PanelId,
  panelTitleKeys,
  popoutEvents,
  PopoutLifecyclePayload,
  SeekRequestPayload,
  type Bookmark,
  type BookmarkColour,
} from '../../core/records'
import { usePoppedPanelStore } from '../../core/stores'
import { acceptedLifecycle, listenForClosedPopouts } from './lifecycle'
import { busBroadcast, busEmitTo, busListen, subscribeNow, subscribeSessionPopoutEvent } from './popoutBus'
import { closePopoutWindow, focusPopoutWindow, openPopoutWindow, popoutWindowLabel } from './popoutWindows'

/** How long an insert waits for the notes window to say its editor applied it. */
export const notesInsertAckTimeoutMs = 5000

export interface PlaybackState {
  currentTimeMs: number
  isPlaying: boolean
  durationMs: number | null
}

export interface TranscriptConfig {
  names: Record<string, string>
  colours: Record<string, string>
  showSpeakers: boolean
  showTimestamps: boolean
}

export interface PopoutController {
  poppedPanelIds: PanelId[]
  onPopOut: (panelId: string) => void
  onBringBack: (panelId: string) => void
  onFocusPopout: (panelId: string) => void
  broadcastPlaybackState: (state: PlaybackState) => void
  subscribeSeekRequest: (callback: (timeMs: number) => void) => () => void
  subscribeAddBookmark: (callback: () => void) => () => void
  subscribeAddToNotesRequest: (callback: (text: string) => void) => () => void
  /** Resolves true once the notes pop-out's editor applied the HTML, false when it did not say so in time. */
  broadcastNotesInsert: (html: string) => Promise<boolean>
  subscribeReady: (callback: () => void) => () => void
  broadcastBookmarks: (bookmarks: Bookmark[]) => void
  subscribeBookmarkRemove: (callback: (bookmarkId: string) => void) => () => void
  subscribeBookmarkColour: (callback: (bookmarkId: string, colour: BookmarkColour) => void) => () => void
  broadcastTranscriptConfig: (config: TranscriptConfig) => void
}

function asPanelId(id: string): PanelId | null {
  const parsed = PanelId.safeParse(id)
  return parsed.success ? parsed.data : null
}

export function popoutWindowTitle(panelId: PanelId, sessionTitle: string): string {
  return `${i18nInstance.t(panelTitleKeys[panelId] as never)} \u2014 ${sessionTitle}`
}

export function usePopoutPanels(sessionId: string, sessionTitle: string): PopoutController {
  const poppedPanelIds = usePoppedPanelStore(useShallow((state) => state.poppedForSession(sessionId)))
  const titleRef = useRef(sessionTitle)
  titleRef.current = sessionTitle
  const pendingAcks = useRef(new Map<string, (applied: boolean) => void>())

  // Which panels are out: learnt from the pop-outs themselves, so a reloaded main window
  // finds its open pop-outs again.
  useEffect(() => {
    listenForClosedPopouts()
    let live = true
    const stop = subscribeNow(async () => {
      const made = await busListen(popoutEvents.lifecycle, PopoutLifecyclePayload, (payload) => {
        const named = acceptedLifecycle(payload)
        if (!named || named.sessionId !== sessionId) return
        const store = usePoppedPanelStore.getState()
        if (payload.state === 'closed') store.markRestored(sessionId, named.panelId)
        else store.markPoppedOut(sessionId, named.panelId)
      })
      if (live) void busBroadcast(popoutEvents.hello, {})
      return made
    })
    return () => {
      live = false
      stop()
    }
  }, [sessionId])

  useEffect(() => {
    const notesLabel = popoutWindowLabel(sessionId, 'notes')
    const pending = pendingAcks.current
    const stop = subscribeNow(() =>
      busListen(popoutEvents.notesInsertAck, NotesInsertAckPayload, (payload) => {
        if (payload.sessionId !== sessionId || payload.sourceLabel !== notesLabel) return
        pending.get(payload.insertId)?.(true)
      }),
    )
    return () => {
      stop()
      for (const settle of [...pending.values()]) settle(false)
    }
  }, [sessionId])

  // The actions stay the same for a session, so subscriptions made with them last.
  const actions = useMemo<Omit<PopoutController, 'poppedPanelIds'>>(() => {
    const store = () => usePoppedPanelStore.getState()
    return {
      onPopOut: (id) => {
        const panelId = asPanelId(id)
        if (!panelId) return
        store().markPoppedOut(sessionId, panelId)
        openPopoutWindow({ sessionId, panelId, title: popoutWindowTitle(panelId, titleRef.current) }).catch(() =>
          store().markRestored(sessionId, panelId),
        )
      },
      onBringBack: (id) => {
        const panelId = asPanelId(id)
        if (!panelId) return
        store().markRestored(sessionId, panelId)
        void closePopoutWindow(sessionId, panelId)
      },
      onFocusPopout: (id) => {
        const panelId = asPanelId(id)
        if (panelId) void focusPopoutWindow(sessionId, panelId)
      },
      broadcastPlaybackState: (state) => void busBroadcast(popoutEvents.playbackState, { sessionId, ...state }),
      subscribeSeekRequest: (callback) =>
        subscribeSessionPopoutEvent(popoutEvents.seekRequest, SeekRequestPayload, sessionId, (payload) =>
          callback(payload.timeMs),
        ),
      subscribeAddBookmark: (callback) =>
        subscribeSessionPopoutEvent(popoutEvents.addBookmark, AddBookmarkPayload, sessionId, () => callback()),
      subscribeAddToNotesRequest: (callback) =>
        subscribeSessionPopoutEvent(popoutEvents.addToNotesRequest, AddToNotesRequestPayload, sessionId, (payload) =>
          callback(payload.text),
        ),
      broadcastNotesInsert: (html) =>
        new Promise<boolean>((resolve) => {
          const insertId = crypto.randomUUID()
          const pending = pendingAcks.current
          const settle = (applied: boolean) => {
            clearTimeout(timer)
            pending.delete(insertId)
            resolve(applied)
          }
          const timer = setTimeout(() => settle(false), notesInsertAckTimeoutMs)
          pending.set(insertId, settle)
          void busEmitTo(popoutWindowLabel(sessionId, 'notes'), popoutEvents.notesInsert, { sessionId, html, insertId })
        }),
      subscribeReady: (callback) =>
        subscribeNow(() =>
          busListen(popoutEvents.lifecycle, PopoutLifecyclePayload, (payload) => {
            if (payload.state === 'ready' && acceptedLifecycle(payload)?.sessionId === sessionId) callback()
          }),
        ),
      broadcastBookmarks: (bookmarks) => void busBroadcast(popoutEvents.bookmarks, { sessionId, bookmarks }),
      subscribeBookmarkRemove: (callback) =>
        subscribeSessionPopoutEvent(popoutEvents.bookmarkRemove, BookmarkRemovePayload, sessionId, (payload) =>
          callback(payload.bookmarkId),
        ),
      subscribeBookmarkColour: (callback) =>
        subscribeSessionPopoutEvent(popoutEvents.bookmarkColour, BookmarkColourPayload, sessionId, (payload) =>
          callback(payload.bookmarkId, payload.colour),
        ),
      broadcastTranscriptConfig: (config) => void busBroadcast(popoutEvents.transcriptConfig, { sessionId, ...config }),
    }
  }, [sessionId])
  return useMemo(() => ({ ...actions, poppedPanelIds }), [actions, poppedPanelIds])
}
