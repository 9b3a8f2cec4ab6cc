import { StrictMode, useCallback, useMemo, useState } from 'react'
import { createRoot } from 'react-dom/client'
import { Toaster } from 'sonner'
import '../../index.css'
import '../../i18n'
import type { Bookmark } from '../../core/records'
import { BookmarksPanel, placeBookmark } from '../../viewer/bookmarks'
import { PlaybackBar, PlaybackTimeContext, useMediaPlayback, type DockPosition } from '../../viewer/playback'
import { PlaybackTranscriptPanel, type TranscriptWord } from '../../viewer/transcript'

// ?audio=…&transcript=…  (the transcript a JSON list of words)
const query = new URLSearchParams(location.search)
const need = (name: string) => {
  const value = query.get(name)
  if (value === null) throw new Error(`The page needs ?${name}=`)
  return value
}

declare global {
  interface Window {
    viewerPage: { media: () => HTMLMediaElement | null; seek: (timeMs: number) => void }
  }
}

const words = (await (await fetch(need('transcript'))).json()) as TranscriptWord[]
// A blob address, so the little test server need not answer range requests for seeking.
const audioUrl = URL.createObjectURL(await (await fetch(need('audio'))).blob())
const noNames = {}

function ViewerParts() {
  const playback = useMediaPlayback(audioUrl, false)
  window.viewerPage = { media: () => playback.mediaElement, seek: playback.handleSeek }
  const [bookmarks, setBookmarks] = useState<Bookmark[]>([])
  const [showWaveform, setShowWaveform] = useState(true)
  const [dock, setDock] = useState<DockPosition>('top')
  const [autoScroll, setAutoScroll] = useState(true)
  const [abstractOpen, setAbstractOpen] = useState(false)
  const time = useMemo(
    () => ({ subscribe: playback.subscribeTime, getSnapshot: playback.getCurrentTimeMs }),
    [playback.subscribeTime, playback.getCurrentTimeMs],
  )
  const { getCurrentTimeMs } = playback
  const add = useCallback(() => {
    const placed = placeBookmark(words, getCurrentTimeMs())
    const bookmark: Bookmark = {
      id: crypto.randomUUID(),
      colour: 'green',
      updatedAt: new Date().toISOString(),
      ...placed,
    }
    setBookmarks((list) => [...list, bookmark].sort((a, b) => a.timestamp - b.timestamp))
  }, [getCurrentTimeMs])

  return (
    <PlaybackTimeContext.Provider value={time}>
      <div className="flex h-screen flex-col">
        <PlaybackBar
          playback={playback}
          title="Fixture"
          duration={playback.mediaDurationMs}
          audioUrl={audioUrl}
          isPdf={false}
          noteTakerMode={false}
          onAddBookmark={add}
          dockPosition={dock}
          onSetDockPosition={setDock}
          isDocked
          showWaveform={showWaveform}
          onSetShowWaveform={setShowWaveform}
          onSaveLayout={() => {}}
          onTogglePanel={() => {}}
          availablePanels={[]}
          activePanelIds={[]}
          bookmarkItems={bookmarks}
          readOnlyMode={false}
        />
        <div className="grid min-h-0 flex-1 grid-cols-[2fr_1fr]">
          <PlaybackTranscriptPanel
            abstract={query.get('abstract')}
            keywords={null}
            transcript={words}
            showSpeakers
            showTimestamps
            autoScroll={autoScroll}
            abstractOpen={abstractOpen}
            onAbstractOpenChange={setAbstractOpen}
            onAutoScrollChange={setAutoScroll}
            onSeek={playback.handleSeek}
            speakerNames={noNames}
            speakerColours={noNames}
          />
          <BookmarksPanel
            bookmarks={bookmarks}
            transcript={words}
            readOnlyMode={false}
            onSeek={playback.handleSeek}
            onRemove={(id) => setBookmarks((list) => list.filter((bookmark) => bookmark.id !== id))}
            onUpdateColour={(id, colour) =>
              setBookmarks((list) => list.map((bookmark) => (bookmark.id === id ? { ...bookmark, colour } : bookmark)))
            }
            onAdd={add}
          />
        </div>
      </div>
      <Toaster />
    </PlaybackTimeContext.Provider>
  )
}

const root = document.getElementById('root')
if (!root) throw new Error('The page has no #root element')
createRoot(root).render(
  <StrictMode>
    <ViewerParts />
  </StrictMode>,
)
