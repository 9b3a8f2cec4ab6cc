// What the session viewer does for its pop-outs: keeps them up to date and carries out
// what they ask for, always on the newest state.
import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { panelTitleKeys, type Bookmark, type BookmarkColour, type PanelId } from '../../core/records'
import { paragraphHtml } from '../../writing'
import type { PopoutController, TranscriptConfig } from './usePopoutPanels'

const timeFollowingPanels: readonly PanelId[] = ['transcript', 'bookmarks', 'video']
export const announcementMs = 3000

export interface PopoutSyncInputs {
  playback: {
    isPlaying: boolean
    subscribeTime: (listener: () => void) => () => void
    getCurrentTimeMs: () => number
    handleSeek: (timeMs: number) => void
  }
  durationMs: number | null
  bookmarks: {
    items: Bookmark[]
    onDelete: (id: string) => unknown
    onUpdateColour: (id: string, colour: BookmarkColour) => unknown
  }
  onAddBookmark: () => void
  transcriptConfig: TranscriptConfig
  /** Puts HTML into the personal notes; resolves whether it was applied. */
  insertIntoNotes: (html: string) => Promise<boolean>
}

/** Returns the announcement to show in a polite status region. */
export function usePopoutSync(popout: PopoutController | undefined, inputs: PopoutSyncInputs): string {
  const { t } = useTranslation()
  const latest = useRef(inputs)
  latest.current = inputs
  const popped = popout?.poppedPanelIds ?? []
  const followsTime = popped.some((id) => timeFollowingPanels.includes(id))
  const bookmarksOut = popped.includes('bookmarks')
  const transcriptOut = popped.includes('transcript')

  // Announce the first panel that went out, else the first that came back.
  const [announcement, setAnnouncement] = useState('')
  const previous = useRef<PanelId[]>(popped)
  const poppedKey = popped.join(',')
  useEffect(() => {
    const now = poppedKey === '' ? [] : (poppedKey.split(',') as PanelId[])
    const before = previous.current
    previous.current = now
    const added = now.find((id) => !before.includes(id))
    const removed = before.find((id) => !now.includes(id))
    const name = (id: PanelId) => t(panelTitleKeys[id] as never)
    if (added) setAnnouncement(t('session.panelPoppedOutAnnounce', { name: name(added) }))
    else if (removed) setAnnouncement(t('session.panelRestoredAnnounce', { name: name(removed) }))
    else return
    const timer = setTimeout(() => setAnnouncement(''), announcementMs)
    return () => clearTimeout(timer)
  }, [poppedKey, t])

  // The playback state, while a panel that follows the time is out.
  const { isPlaying, subscribeTime, getCurrentTimeMs } = inputs.playback
  const durationMs = inputs.durationMs
  useEffect(() => {
    if (!popout || !followsTime) return
    const send = () => popout.broadcastPlaybackState({ currentTimeMs: getCurrentTimeMs(), isPlaying, durationMs })
    send()
    return subscribeTime(send)
  }, [durationMs, followsTime, getCurrentTimeMs, isPlaying, popout, subscribeTime])

  const items = inputs.bookmarks.items
  useEffect(() => {
    if (popout && bookmarksOut) popout.broadcastBookmarks(items)
  }, [bookmarksOut, items, popout])

  const { names, colours, showSpeakers, showTimestamps } = inputs.transcriptConfig
  useEffect(() => {
    if (popout && transcriptOut) popout.broadcastTranscriptConfig({ names, colours, showSpeakers, showTimestamps })
  }, [colours, names, popout, showSpeakers, showTimestamps, transcriptOut])

  // Requests from the pop-outs, once per controller.
  useEffect(() => {
    if (!popout) return
    const known = (id: string) => latest.current.bookmarks.items.some((bookmark) => bookmark.id === id)
    const stops = [
      popout.subscribeSeekRequest((timeMs) => latest.current.playback.handleSeek(timeMs)),
      popout.subscribeAddBookmark(() => latest.current.onAddBookmark()),
      popout.subscribeAddToNotesRequest((text) => void latest.current.insertIntoNotes(paragraphHtml(text))),
      popout.subscribeBookmarkRemove((id) => {
        if (known(id)) void latest.current.bookmarks.onDelete(id)
      }),
      popout.subscribeBookmarkColour((id, colour) => {
        if (known(id)) void latest.current.bookmarks.onUpdateColour(id, colour)
      }),
      popout.subscribeReady(() => {
        const now = latest.current
        popout.broadcastPlaybackState({
          currentTimeMs: now.playback.getCurrentTimeMs(),
          isPlaying: now.playback.isPlaying,
          durationMs: now.durationMs,
        })
        popout.broadcastBookmarks(now.bookmarks.items)
        const config = now.transcriptConfig
        popout.broadcastTranscriptConfig({
          names: config.names,
          colours: config.colours,
          showSpeakers: config.showSpeakers,
          showTimestamps: config.showTimestamps,
        })
      }),
    ]
    return () => stops.forEach((stop) => stop())
    // The actions stay the same for a session; the newest state comes through `latest`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [popout?.subscribeReady])

  return announcement
}

/**
 * Inserts into the notes where they are: into the notes pop-out, counted once its editor
 * applied the HTML, or else into this window's editor.
 */
export function insertIntoNotesWhereOpen(
  popout: PopoutController | undefined,
  html: string,
  insertHere: (html: string) => boolean,
  notApplied: () => void,
): Promise<boolean> {
  const applied = popout?.poppedPanelIds.includes('notes')
    ? popout.broadcastNotesInsert(html)
    : Promise.resolve(insertHere(html))
  return applied.then((done) => {
    if (!done) notApplied()
    return done
  })
}
