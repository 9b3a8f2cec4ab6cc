// The page of a pop-out window: one panel of one session, kept in step with the main window.
import { useEffect, useRef, useState } from 'react'
import type { Editor } from '@tiptap/react'
import { useParams } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { isNoteTaker } from '../../../core/auth'
import {
  BookmarksPayload,
  PanelId,
  panelTitleKeys,
  popoutEvents,
  PopoutHelloPayload,
  TranscriptConfigPayload,
  type Bookmark,
} from '../../../core/records'
import { Spinner, BackButton, ErrorBoundary, LazyPdfViewer } from '../../../ui'
import { BookmarksPanel } from '../../bookmarks'
import { useSessionData } from '../../page/useSessionData'
import { NotesPanel } from '../../panels/NotesPanel'
import { TranscriptPanel } from '../../transcript'
import { busListen, busSendToMain, subscribeNow, subscribeSessionEvent } from '../popoutBus'
import { closePopoutWindow, focusMainWindow, onCurrentWindowCloseRequested, popoutWindowLabel } from '../popoutWindows'
import { AssistantBody } from './AssistantBody'
import { SyncedVideo } from './SyncedVideo'
import { useNotesInsertReceiver } from './useNotesInsertReceiver'
import { usePopoutPlaybackMirror, type PlaybackMirror } from './usePopoutPlaybackMirror'

export function PopoutPanelPage() {
  const { sessionId, panelId } = useParams({ strict: false }) as { sessionId?: string; panelId?: string }
  const parsed = PanelId.safeParse(panelId)
  const id = sessionId ?? ''
  const mirror = usePopoutPlaybackMirror(id)
  if (!parsed.success) return <UnknownPanel />
  return <PopoutPanel key={`${id}/${parsed.data}`} sessionId={id} panelId={parsed.data} mirror={mirror} />
}

function UnknownPanel() {
  const { t } = useTranslation()
  return (
    <div className="flex h-screen items-center justify-center p-6 text-center">{t('session.popoutUnknownPanel')}</div>
  )
}

/** Says `ready` now and on every hello, and `closed` before the window goes. */
function useLifecycle(sessionId: string, panelId: PanelId) {
  useEffect(() => {
    const windowLabel = popoutWindowLabel(sessionId, panelId)
    const say = (state: 'ready' | 'closed') =>
      busSendToMain(popoutEvents.lifecycle, { sessionId, panelId, windowLabel, state })
    void say('ready')
    const stopClose = subscribeNow(() => onCurrentWindowCloseRequested(() => say('closed')))
    const stopHello = subscribeNow(() => busListen(popoutEvents.hello, PopoutHelloPayload, () => void say('ready')))
    return () => {
      stopClose()
      stopHello()
    }
  }, [panelId, sessionId])
}

function PopoutPanel({ sessionId, panelId, mirror }: { sessionId: string; panelId: PanelId; mirror: PlaybackMirror }) {
  const { t } = useTranslation()
  const data = useSessionData(sessionId)
  const title = t(panelTitleKeys[panelId] as never)
  useLifecycle(sessionId, panelId)

  const returnToMain = async () => {
    await focusMainWindow()
    await closePopoutWindow(sessionId, panelId)
  }

  let body: React.ReactNode
  if (data.loading) {
    body = (
      <div role="status" aria-live="polite" className="flex h-full items-center justify-center gap-2">
        <Spinner className="size-5" />
        {t('session.loadingSession')}
      </div>
    )
  } else if (data.error) {
    body = <div className="flex h-full items-center justify-center p-6 text-center">{data.error}</div>
  } else {
    body = (
      <ErrorBoundary title={t('session.panelLoadFailed', { title })}>
        <PanelBody sessionId={sessionId} panelId={panelId} data={data} mirror={mirror} />
      </ErrorBoundary>
    )
  }

  return (
    <div className="flex h-screen flex-col" data-testid="popout-panel-page" data-panel-id={panelId}>
      <header className="flex items-center gap-3 border-b px-3 py-2">
        <BackButton label={t('session.returnToMainWindow')} onClick={() => void returnToMain()} />
        <h1 className="truncate text-sm font-semibold">{title}</h1>
      </header>
      <main className="min-h-0 flex-1">{body}</main>
    </div>
  )
}

interface BodyProps {
  sessionId: string
  panelId: PanelId
  data: ReturnType<typeof useSessionData>
  mirror: PlaybackMirror
}

function PanelBody({ sessionId, panelId, data, mirror }: BodyProps) {
  switch (panelId) {
    case 'transcript':
      return <TranscriptBody sessionId={sessionId} data={data} mirror={mirror} />
    case 'document':
      return data.pdfUrl ? <LazyPdfViewer pdfUrl={data.pdfUrl} /> : null
    case 'notes':
      return <NotesBody sessionId={sessionId} data={data} />
    case 'proNotes':
      return (
        <NotesPanel
          sessionId={`${sessionId}-ProNotes`}
          collaboration={data.collaboration}
          editable={isNoteTaker(data.user)}
        />
      )
    case 'assistant':
      return <AssistantBody />
    case 'bookmarks':
      return <BookmarksBody sessionId={sessionId} data={data} mirror={mirror} />
    case 'video':
      return data.isVideo && data.audioUrl ? (
        <SyncedVideo src={data.audioUrl} currentTimeMs={mirror.currentTimeMs} isPlaying={mirror.isPlaying} />
      ) : null
  }
}

function TranscriptBody({ sessionId, data, mirror }: Omit<BodyProps, 'panelId'>) {
  const [config, setConfig] = useState<TranscriptConfigPayload | null>(null)
  const [autoScroll, setAutoScroll] = useState(true)
  const [abstractOpen, setAbstractOpen] = useState(false)
  useEffect(
    () => subscribeSessionEvent(popoutEvents.transcriptConfig, TranscriptConfigPayload, sessionId, setConfig),
    [sessionId],
  )
  return (
    <TranscriptPanel
      abstract={data.abstract}
      keywords={data.keywords}
      transcript={data.transcript}
      currentTimeMs={mirror.currentTimeMs}
      showSpeakers={config?.showSpeakers ?? true}
      showTimestamps={config?.showTimestamps ?? true}
      autoScroll={autoScroll}
      onAutoScrollChange={setAutoScroll}
      abstractOpen={abstractOpen}
      onAbstractOpenChange={setAbstractOpen}
      onSeek={mirror.seek}
      speakerNames={config?.names ?? data.speakerConfig.names}
      speakerColours={config?.colours ?? data.speakerConfig.colours}
    />
  )
}

function NotesBody({ sessionId, data }: { sessionId: string; data: ReturnType<typeof useSessionData> }) {
  const editor = useRef<Editor | null>(null)
  useNotesInsertReceiver(sessionId, editor)
  return (
    <NotesPanel
      sessionId={data.notesRoom}
      collaboration={data.collaboration}
      onEditorReady={(ready) => (editor.current = ready)}
    />
  )
}

function BookmarksBody({ sessionId, data, mirror }: Omit<BodyProps, 'panelId'>) {
  const [mirrored, setMirrored] = useState<Bookmark[] | null>(null)
  useEffect(
    () =>
      subscribeSessionEvent(popoutEvents.bookmarks, BookmarksPayload, sessionId, (payload) =>
        setMirrored(payload.bookmarks),
      ),
    [sessionId],
  )
  return (
    <BookmarksPanel
      bookmarks={mirrored ?? data.bookmarkActions.items}
      transcript={data.transcript}
      readOnlyMode={data.readOnlyMode}
      onSeek={mirror.seek}
      onAdd={mirror.addBookmark}
      onRemove={(bookmarkId) => void busSendToMain(popoutEvents.bookmarkRemove, { sessionId, bookmarkId })}
      onUpdateColour={(bookmarkId, colour) =>
        void busSendToMain(popoutEvents.bookmarkColour, { sessionId, bookmarkId, colour })
      }
      onAddToNotes={(text) => void busSendToMain(popoutEvents.addToNotesRequest, { sessionId, text })}
    />
  )
}
