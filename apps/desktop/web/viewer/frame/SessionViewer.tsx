import { useCallback, useMemo, useRef, useState } from 'react'
import type { Editor } from '@tiptap/react'
import { EyeIcon, SettingsIcon } from 'lucide-react'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import { Spinner, BackButton, Button, cn, Popover, PopoverContent, PopoverTrigger } from '../../ui'
import { insertPlainText } from '../../notes'
import { SupplementaryDialog } from '../../uploads'
import { SelectionToolbar } from '../../writing'
import { findNearestWordIndex as bookmarkWordIndex } from '../bookmarks'
import { useMediaPlayback } from '../playback'
import { speakersOf } from '../transcript'
import { panelCatalogue } from '../panels/panelCatalogue'
import { PlaybackTimeContext } from '../playback/PlaybackTimeContext'
import { insertIntoNotesWhereOpen, usePopoutSync, withPopout } from '../popout'
import { SessionMosaic, type TileParts } from '../panels/SessionMosaic'
import { useExports } from '../panels/useExports'
import { SessionDetailsPopover } from '../details'
import { PanelPicker } from '../picker'
import { captionOverlayVisible, useCaptionTrackUrl } from '../video'
import type { ViewerPanelId } from '../layout/savedLayout'
import { SessionAssistantProvider } from '../tiles/assistantTile'
import { panelTiles } from '../tiles/panelTiles'
import type { TileContext } from '../tiles/tileContext'
import { ReadAloudStatusStrip, readTextAloud, useDeferredPlayback, useReadAloudPlayer } from '../voices'
import { NoteTakerSubmissionDialogs, useNoteTakerSubmission } from './NoteTakerSubmission'
import { SessionBar } from './SessionBar'
import { TitleHeading } from './TitleHeading'
import { usePanelLayout } from './usePanelLayout'
import type { SessionViewerProps } from './viewerProps'

const noWords: SessionViewerProps['session']['transcript'] = []

/** Distinct speakers of the words, compared as text; none for an empty transcript. */
export function speakerCount(words: SessionViewerProps['session']['transcript']): number | null {
  return words.length === 0 ? null : speakersOf(words).length
}

export function SessionViewer(props: SessionViewerProps) {
  const { t } = useTranslation()
  const { session, readOnlyMode, bookmarks } = props
  const features = props.features ?? {}
  const noteTakerMode = props.noteTaker?.enabled ?? false
  const notesAvailable = !noteTakerMode && (features.showNotes ?? true)
  const assistantAvailable = !noteTakerMode && (features.showStudyAssistant ?? true)
  const quizAvailable = !noteTakerMode && (features.showQuiz ?? false) && (session.quiz?.length ?? 0) > 0
  const proNotesAvailable = noteTakerMode || !!features.hasProNotes
  const readingVoiceMode = !!features.readingVoiceGenerating || !!features.currentReadingVoiceName

  const playback = useMediaPlayback(session.audioUrl, session.isVideo)
  const captionTrackUrl = useCaptionTrackUrl(session.isVideo ? session.transcript : noWords)
  const readAloudPlayer = useReadAloudPlayer()
  const { startPlayback, deferPlayback } = useDeferredPlayback(playback)
  const readAloud = (text: string, sourceLabel: string) =>
    readTextAloud(text, sourceLabel, {
      onReadAloud: features.onReadAloud,
      player: readAloudPlayer,
      voiceName: features.readingVoiceName ?? null,
      t,
    })
  const panels = usePanelLayout({
    isVideo: session.isVideo,
    isPdf: session.isPdf,
    isPodium: session.isPodium,
    readingVoiceMode,
    noteTakerMode,
    notesAvailable,
    proNotesAvailable,
    assistantAvailable,
    quizAvailable,
  })
  const { layout, panelRef, extraSmall, availablePanels, toolbar, dock, docked } = panels
  const { onMosaicChange, closePanel, onTogglePanel } = panels
  const { mosaicLayout, setMosaicLayout } = layout
  const submission = useNoteTakerSubmission(props.noteTaker)

  // Notes: the latest HTML for the exports, the editor for inserting.
  const notesHtml = useRef<string | null>(null)
  const notesEditor = useRef<Editor | null>(null)
  const { proNotesEditor, openAltText } = submission
  const onNotesHtml = useCallback((html: string) => (notesHtml.current = html), [])
  const onNotesEditor = useCallback((editor: Editor | null) => (notesEditor.current = editor), [])
  const onProNotesEditor = useCallback((editor: Editor | null) => (proNotesEditor.current = editor), [proNotesEditor])
  const onAltTextOpener = useCallback((open: () => void) => (openAltText.current = open), [openAltText])

  const popout = props.popout
  const insertIntoNotes = useCallback((html: string) => {
    const editor = notesEditor.current
    if (!editor || editor.isDestroyed) return false
    return editor.chain().focus('end').insertContent(html).run()
  }, [])
  // Counted only once the notes, here or in their pop-out, applied it.
  const insertWhenApplied = useCallback(
    (html: string) =>
      insertIntoNotesWhereOpen(popout, html, insertIntoNotes, () => toast.error(t('session.openNotesFirst'))),
    [insertIntoNotes, popout, t],
  )
  // The selection toolbar says itself whether the notes took it.
  const insertFromToolbar = useCallback(
    (html: string) => insertIntoNotesWhereOpen(popout, html, insertIntoNotes, () => {}),
    [insertIntoNotes, popout],
  )

  // The selection toolbar reads its container from an element ref; the mosaic's size hook takes a callback.
  const panelElement = useRef<HTMLDivElement | null>(null)
  const setPanelElement = useCallback(
    (element: HTMLDivElement | null) => {
      panelElement.current = element
      panelRef(element)
    },
    [panelRef],
  )

  const transcriptRef = useRef(session.transcript)
  transcriptRef.current = session.transcript
  const handleAddBookmark = useCallback(() => {
    if (readOnlyMode) return
    const at = Math.round(playback.getCurrentTimeMs())
    // Said as soon as it shows; one the server refuses is taken back, and that is said too.
    const stored = bookmarks.onCreate(at, bookmarkWordIndex(transcriptRef.current, at))
    if (stored === null) return
    toast.success(t('session.bookmarkAdded'))
    void stored.then((kept) => {
      if (!kept) toast.error(t('toast.bookmarkNotSaved'))
    })
  }, [bookmarks, playback, readOnlyMode, t])

  const exports = useExports()
  const [supplementaryOpen, setSupplementaryOpen] = useState(false)

  // The conversation lives around the panel area while its panel is in this window's layout.
  const assistantActive =
    assistantAvailable &&
    layout.activePanelIds.includes('assistant') &&
    !(props.popout?.poppedPanelIds.includes('assistant') ?? false)

  const transcriptOpen = layout.activePanelIds.includes('transcript')
  const showCaptionOverlay = session.isVideo && captionOverlayVisible(layout.captionOverlayOverride, transcriptOpen)

  const timeSource = useMemo(
    () => ({ subscribe: playback.subscribeTime, getSnapshot: playback.getCurrentTimeMs }),
    [playback.subscribeTime, playback.getCurrentTimeMs],
  )
  const title = session.title
  const popoutAnnouncement = usePopoutSync(popout, {
    playback,
    durationMs: playback.mediaDurationMs ?? session.duration,
    bookmarks,
    onAddBookmark: handleAddBookmark,
    transcriptConfig: {
      names: props.speakers.names,
      colours: props.speakers.colours,
      showSpeakers: props.transcriptSwitches.showSpeakers,
      showTimestamps: props.transcriptSwitches.showTimestamps,
    },
    insertIntoNotes: insertWhenApplied,
  })
  const tileContext: TileContext = {
    props,
    features,
    t,
    playback,
    panels,
    exports,
    noteTakerMode,
    notesAvailable,
    notes: { html: notesHtml, onHtml: onNotesHtml, onEditor: onNotesEditor, onProNotesEditor, onAltTextOpener },
    insertWhenApplied,
    readAloud,
    startPlayback,
    deferPlayback,
    onAddBookmark: handleAddBookmark,
    video: { captionTrackUrl, showCaptionOverlay, transcriptOpen },
  }
  const tile = (id: ViewerPanelId): TileParts =>
    withPopout(id, t(panelCatalogue[id].titleKey), panelTiles[id](tileContext), popout)

  if (session.loading) {
    return (
      <div role="status" aria-live="polite" className="flex h-full items-center justify-center gap-2">
        <Spinner className="size-5" />
        {t('session.loadingSession')}
      </div>
    )
  }
  if (session.error) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center">
        <h1 className="text-xl font-semibold">{t('session.notFound')}</h1>
        <p className="text-muted-foreground">{session.error}</p>
        <Button onClick={props.onBack}>{t('session.backToDashboard')}</Button>
      </div>
    )
  }

  const bar = session.isPdf ? null : (
    <SessionBar
      props={props}
      playback={playback}
      panels={panels}
      noteTakerMode={noteTakerMode}
      assistantAvailable={assistantAvailable}
      onAddBookmark={handleAddBookmark}
      askToSubmit={submission.askToSubmit}
    />
  )
  const dockedBar = (
    <div
      className={cn('mx-4 rounded-xl border bg-card', readingVoiceMode && 'border-primary/20 bg-primary/5')}
      data-dock={dock}
    >
      {bar}
    </div>
  )

  return (
    <PlaybackTimeContext.Provider value={timeSource}>
      <div ref={toolbar.containerRef} className="relative flex h-full flex-col" data-testid="session-viewer">
        <div className="sr-only" role="status" aria-live="polite">
          {exports.pending !== null ? t('session.exporting') : ''}
        </div>
        <div className="sr-only" role="status" aria-live="polite">
          {popoutAnnouncement}
        </div>
        <header className="flex items-center gap-3 px-4 py-2" data-tour="session-header">
          <BackButton label={t('common.back')} onClick={props.onBack} />
          <TitleHeading title={title} onRename={readOnlyMode ? undefined : props.onRenameTitle} />
          <SessionDetailsPopover
            createdAt={session.createdAt}
            updatedAt={session.updatedAt}
            duration={session.duration}
            speakerCount={speakerCount(session.transcript)}
            uploads={session.uploads}
            onOpenSupplementaryDialog={() => setSupplementaryOpen(true)}
            onDeleteSupplementary={props.supplements.onDelete}
            onDownloadSupplementary={props.supplements.onDownload}
            hideSupplementaryActions={noteTakerMode || readOnlyMode}
          />
          {readOnlyMode && (
            <span className="inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs" role="status">
              <EyeIcon className="size-3" aria-hidden="true" />
              {t('session.readOnlyBadge')}
              <span className="sr-only">{t('session.readOnlyDescription')}</span>
            </span>
          )}
        </header>
        {bar && docked && dock === 'top' && dockedBar}
        {bar && !docked && (
          <div
            ref={toolbar.toolbarRef}
            onMouseDown={toolbar.handleToolbarDragStart}
            className={cn(
              'absolute z-50 w-[90%] max-w-4xl rounded-xl border bg-card shadow-lg',
              readingVoiceMode && 'border-primary/20 bg-primary/5',
              !toolbar.toolbarPos && 'bottom-[15%] left-1/2 -translate-x-1/2',
            )}
            style={toolbar.toolbarPos ? { left: toolbar.toolbarPos.x, top: toolbar.toolbarPos.y } : undefined}
            data-dock="floating"
          >
            {bar}
          </div>
        )}
        <SessionAssistantProvider sessionId={session.sessionId} active={assistantActive}>
          <div ref={setPanelElement} className="relative min-h-0 flex-1" data-tour="session-panels">
            <SessionMosaic
              layout={mosaicLayout}
              onChange={onMosaicChange}
              renderTile={tile}
              onClose={closePanel}
              className={cn(
                !extraSmall && 'mosaic-spaced',
                !extraSmall && docked && dock === 'bottom' && 'mosaic-dock-bottom',
              )}
              empty={{
                availablePanels,
                hasSavedLayout: layout.hasSavedLayout,
                onShowDefault: () => setMosaicLayout(layout.defaultLayout),
                onLoadSaved: layout.loadSaved,
                onShowOnly: (id) => setMosaicLayout(id),
              }}
            />
            <SelectionToolbar
              containerRef={panelElement}
              readOnlyMode={readOnlyMode}
              onAddToNotes={notesAvailable ? insertFromToolbar : undefined}
              addToNotesDisabled={!layout.activePanelIds.includes('notes')}
              onBookmark={session.isPdf || readOnlyMode ? undefined : handleAddBookmark}
              onDefine={noteTakerMode ? undefined : features.onDefineText}
              onSimplify={noteTakerMode ? undefined : features.onSimplifyText}
              onRewrite={noteTakerMode ? undefined : features.onRewriteText}
              onProofread={noteTakerMode ? undefined : features.onProofreadText}
              onReplaceSelection={(text) => {
                const editor = notesEditor.current
                if (editor && !editor.isDestroyed) insertPlainText(editor, text)
              }}
              handleReadAloud={
                features.onReadAloud ? (text) => readAloud(text, t('session.readingSelection')) : undefined
              }
            />
            <ReadAloudStatusStrip state={readAloudPlayer} />
          </div>
        </SessionAssistantProvider>
        {bar && docked && dock === 'bottom' && <div className="pb-3">{dockedBar}</div>}
        {session.isPdf && (
          <footer className="flex items-center justify-between border-t px-4 py-2 text-sm">
            <span className="truncate">{title}</span>
            <Popover>
              <PopoverTrigger
                className="inline-flex size-8 items-center justify-center rounded-md hover:bg-accent"
                aria-label={t('nav.settings')}
                title={t('nav.settings')}
              >
                <SettingsIcon className="size-4" aria-hidden="true" />
              </PopoverTrigger>
              <PopoverContent side="top" className="flex w-64 flex-col gap-2">
                <p className="text-xs font-semibold">{t('session.panels')}</p>
                <PanelPicker
                  activePanelIds={layout.activePanelIds}
                  availablePanels={availablePanels}
                  hasSavedLayout={layout.hasSavedLayout}
                  onTogglePanel={onTogglePanel}
                  onLoadSaved={layout.loadSaved}
                />
                <hr />
                <Button size="sm" onClick={layout.saveLayout}>
                  {t('session.saveLayout')}
                </Button>
              </PopoverContent>
            </Popover>
          </footer>
        )}
        <SupplementaryDialog
          open={supplementaryOpen}
          onOpenChange={setSupplementaryOpen}
          sessionId={session.sessionId}
          sessionTitle={title}
          existingUploads={session.uploads.map((upload) => ({
            id: upload.id,
            sessionId: session.sessionId,
            filename: upload.title || 'Untitled',
            mimeType: upload.mimeType,
            sizeBytes: upload.fileSize,
            duration: upload.duration,
            status: upload.status,
            createdAt: upload.createdAt,
            updatedAt: upload.createdAt,
          }))}
          onUpload={(_sessionId, file, onProgress) => props.supplements.onUpload(file, onProgress)}
          onDelete={(_sessionId, uploadId) => props.supplements.onDelete(uploadId)}
          onDownload={props.supplements.onDownload}
        />
        <NoteTakerSubmissionDialogs {...submission.dialogs} />
      </div>
    </PlaybackTimeContext.Provider>
  )
}
