import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import type { Editor } from '@tiptap/react'
import { EyeIcon, ImageOffIcon, SendIcon, SettingsIcon, Volume2Icon } from 'lucide-react'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import { countImagesWithoutAltText } from '../../notes'
import {
  Spinner,
  constrainLayoutResize,
  normalizeLayout,
  type LayoutNode,
  useDraggableToolbar,
  useElementSize,
  LazyPdfViewer,
  BackButton,
  Button,
  cn,
  ConfirmDialog,
  extraSmallQuery,
  maxPanesFor,
  narrowQuery,
  Popover,
  PopoverContent,
  PopoverTrigger,
  useMediaQuery,
  useBarNudging,
} from '../../ui'
import { SupplementaryDialog } from '../../uploads'
import { escapeHtml, paragraphHtml, SelectionToolbar } from '../../writing'
import { applyPaneCap, minPaneSizePx, togglePanelCapped } from '../layout/panelToggle'
import type { DockPosition, ViewerPanelId } from '../layout/savedLayout'
import { useSessionLayout } from '../layout/useSessionLayout'
import { BookmarksPanel, findNearestWordIndex as bookmarkWordIndex } from '../bookmarks'
import { PlaybackBar, useMediaPlayback } from '../playback'
import { PlaybackTranscriptPanel, speakersOf } from '../transcript'
import { StudyAssistantUnavailable } from '../panels/laterPanels'
import { NotesPanel } from '../panels/NotesPanel'
import { availablePanelIds, panelCatalogue, type PanelOption } from '../panels/panelCatalogue'
import { PlaybackTimeContext } from '../playback/PlaybackTimeContext'
import { insertIntoNotesWhereOpen, usePopoutSync, withPopout } from '../popout'
import { SessionMosaic, type TileParts } from '../panels/SessionMosaic'
import { NotesDownloadMenu, TranscriptOptions } from '../panels/TileControls'
import { useExports } from '../panels/useExports'
import { SessionDetailsPopover } from '../details'
import { PanelPicker } from '../picker'
import { QuizPanel } from '../quiz'
import {
  CaptionedVideoPanel,
  CaptionOverlayOptions,
  captionOverlayVisible,
  toggledCaptionOverride,
  useCaptionTrackUrl,
} from '../video'
import { TitleHeading } from './TitleHeading'

import { ReadAloudStatusStrip, ReadMenu, readTextAloud, useDeferredPlayback, useReadAloudPlayer } from '../voices'
import type { SessionViewerProps } from './viewerProps'

const log = createLogger('SessionViewer')
const noWords: SessionViewerProps['session']['transcript'] = []

/** Distinct speakers of the words, compared as text; none for an empty transcript. */
export function speakerCount(words: SessionViewerProps['session']['transcript']): number | null {
  return words.length === 0 ? null : speakersOf(words).length
}

/** The text of a note's HTML, as it reads. */
function plainTextOf(html: string): string {
  return new DOMParser().parseFromString(html, 'text/html').body.textContent ?? ''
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
  const sessionType = session.isPdf ? 'pdf' : session.isVideo ? 'video' : 'audio'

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
  const [panelWidth, panelHeight, panelRef] = useElementSize()
  const layout = useSessionLayout({
    sessionType,
    isVideo: session.isVideo,
    isPdf: session.isPdf,
    hasProNotes: proNotesAvailable,
    showNotes: notesAvailable,
    showStudyAssistant: assistantAvailable,
    isPodium: session.isPodium,
  })
  const { mosaicLayout, setMosaicLayout } = layout
  const narrow = useMediaQuery(narrowQuery)
  const extraSmall = useMediaQuery(extraSmallQuery)
  const maxPanes = maxPanesFor(narrow, extraSmall)

  const availablePanels: PanelOption[] = availablePanelIds({
    isVideo: session.isVideo,
    isPdf: session.isPdf,
    isPodium: session.isPodium,
    readingVoiceMode,
    noteTakerMode,
    notesAvailable,
    proNotesAvailable,
    assistantAvailable,
    quizAvailable,
  }).map((id) => ({ id, label: t(panelCatalogue[id].titleKey) }))
  const panelOrder = availablePanels.map((panel) => panel.id)
  const panelOrderKey = panelOrder.join(',')

  // Narrow windows show fewer panes: the latest in the panel order close first.
  const openCount = layout.activePanelIds.length
  useEffect(() => {
    setMosaicLayout((current) => applyPaneCap(current, panelOrderKey.split(','), maxPanes))
  }, [maxPanes, openCount, panelOrderKey, setMosaicLayout])

  const onTogglePanel = useCallback(
    (id: string) => {
      if (id === 'notes' && !notesAvailable) return
      setMosaicLayout((current) =>
        togglePanelCapped(current, id, panelOrderKey.split(','), maxPanes, panelWidth, panelHeight),
      )
    },
    [maxPanes, notesAvailable, panelHeight, panelOrderKey, panelWidth, setMosaicLayout],
  )
  const onMosaicChange = useCallback(
    (next: LayoutNode | null) =>
      setMosaicLayout((previous) =>
        constrainLayoutResize(normalizeLayout(next), previous, panelWidth, panelHeight, minPaneSizePx, minPaneSizePx),
      ),
    [panelHeight, panelWidth, setMosaicLayout],
  )
  const closePanel = useCallback(
    (id: string) => setMosaicLayout((current) => togglePanelCapped(current, id, [], Infinity, 0, 0)),
    [setMosaicLayout],
  )

  // Notes: the latest HTML for the exports, the editor for inserting.
  const notesHtml = useRef<string | null>(null)
  const notesEditor = useRef<Editor | null>(null)
  const proNotesEditor = useRef<Editor | null>(null)
  const openAltText = useRef<(() => void) | null>(null)
  const onNotesHtml = useCallback((html: string) => (notesHtml.current = html), [])
  const onNotesEditor = useCallback((editor: Editor | null) => (notesEditor.current = editor), [])
  const onProNotesEditor = useCallback((editor: Editor | null) => (proNotesEditor.current = editor), [])
  const onAltTextOpener = useCallback((open: () => void) => (openAltText.current = open), [])

  const popout = props.popout
  const insertIntoNotes = useCallback(
    (html: string) => {
      if (popout?.poppedPanelIds.includes('notes')) {
        void popout.broadcastNotesInsert(html)
        return true
      }
      const editor = notesEditor.current
      if (!editor || editor.isDestroyed) {
        toast.error(t('session.openNotesFirst'))
        return false
      }
      editor.chain().focus('end').insertContent(html).run()
      return true
    },
    [popout, t],
  )
  // Counted only once the notes, here or in their pop-out, applied it.
  const insertWhenApplied = useCallback(
    (html: string) =>
      insertIntoNotesWhereOpen(popout, html, insertIntoNotes, () => toast.error(t('session.openNotesFirst'))),
    [insertIntoNotes, popout, t],
  )

  const transcriptRef = useRef(session.transcript)
  transcriptRef.current = session.transcript
  const handleAddBookmark = useCallback(() => {
    if (readOnlyMode) return
    const at = Math.round(playback.getCurrentTimeMs())
    // Said once the server has the bookmark: a refused one is taken away again without a word.
    void bookmarks.onCreate(at, bookmarkWordIndex(transcriptRef.current, at)).then((stored) => {
      if (stored) toast.success(t('session.bookmarkAdded'))
    })
  }, [bookmarks, playback, readOnlyMode, t])

  const exports = useExports()
  const [supplementaryOpen, setSupplementaryOpen] = useState(false)
  const [altTextWarning, setAltTextWarning] = useState(0)
  const [submitConfirmOpen, setSubmitConfirmOpen] = useState(false)
  const [submitting, setSubmitting] = useState(false)
  const askToSubmit = (open: boolean) => {
    if (!open) return setSubmitConfirmOpen(false)
    const missing = countImagesWithoutAltText(proNotesEditor.current)
    if (missing > 0) setAltTextWarning(missing)
    else if (props.noteTaker?.orderId && props.noteTaker.onSubmit) setSubmitConfirmOpen(true)
  }
  const submit = async () => {
    const { orderId, onSubmit } = props.noteTaker ?? {}
    if (!orderId || !onSubmit) return
    setSubmitting(true)
    try {
      await onSubmit(orderId)
    } catch (error) {
      log.warn('Failed to submit pro notes', error)
      setSubmitting(false)
    }
  }

  const toolbar = useDraggableToolbar()
  const dock: DockPosition = narrow ? 'bottom' : layout.dockPosition
  const docked = dock !== 'floating'
  const nudging = useBarNudging(toolbar, !docked && !session.isPdf)
  const setDock = (next: DockPosition) => {
    layout.setDockPosition(next)
    toolbar.setToolbarPos(null)
  }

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
  const tile = (id: ViewerPanelId): TileParts => withPopout(id, t(panelCatalogue[id].titleKey), panelTile(id), popout)
  const panelTile = (id: ViewerPanelId): TileParts => {
    switch (id) {
      case 'transcript':
        return {
          controls: (
            <>
              {!session.isPdf && (
                <ReadMenu
                  triggerRef={features.readingVoiceTriggerRef}
                  readingVoiceName={features.readingVoiceName ?? null}
                  readingVoiceStatus={features.readingVoiceStatus}
                  generating={features.readingVoiceGenerating ?? false}
                  onRequestReadingVoice={features.onRequestReadingVoice}
                  onUseOriginalAudio={features.onUseOriginalAudio}
                  onChangeReadingVoice={features.onChangeReadingVoice}
                  startPlayback={startPlayback}
                  deferPlayback={deferPlayback}
                />
              )}
              <TranscriptOptions
                switches={props.transcriptSwitches}
                onSwitchesChange={props.onTranscriptSwitchesChange}
                words={session.transcript}
                title={title}
                builtHtml={props.cache?.transcript?.html ?? null}
                speakers={props.speakers}
                readOnlyMode={readOnlyMode}
                exports={exports}
              />
            </>
          ),
          content: (
            <PlaybackTranscriptPanel
              abstract={session.abstract}
              keywords={session.keywords}
              transcript={session.transcript}
              {...props.transcriptSwitches}
              abstractOpen={layout.abstractOpen}
              onAbstractOpenChange={layout.setAbstractOpen}
              onAutoScrollChange={(autoScroll) =>
                props.onTranscriptSwitchesChange({ ...props.transcriptSwitches, autoScroll })
              }
              onSeek={playback.handleSeek}
              speakerNames={props.speakers.names}
              speakerColours={props.speakers.colours}
              cachedTranscript={props.cache?.transcript ?? null}
              onTranscriptBuilt={props.cache?.onTranscriptBuilt}
              voiceGenerating={features.readingVoiceGenerating ?? false}
            />
          ),
        }
      case 'notes':
        return {
          controls: (
            <>
              {features.onReadAloud && (
                <button
                  type="button"
                  className="inline-flex h-7 items-center gap-1 rounded-md px-2 text-xs hover:bg-accent"
                  onClick={() => readAloud(plainTextOf(notesHtml.current ?? ''), t('session.readingNotes'))}
                >
                  <Volume2Icon className="size-3.5" aria-hidden="true" />
                  {t('session.readAloud')}
                </button>
              )}
              <NotesDownloadMenu getNotesHtml={() => notesHtml.current} title={title} exports={exports} />
            </>
          ),
          content: (
            <NotesPanel
              sessionId={session.sharedSessionId ?? session.sessionId}
              collaboration={props.collaboration}
              onHtmlChange={onNotesHtml}
              onEditorReady={onNotesEditor}
            />
          ),
        }
      case 'proNotes':
        return {
          closable: !noteTakerMode,
          content: (
            <NotesPanel
              sessionId={`${session.sessionId}-ProNotes`}
              collaboration={props.collaboration}
              editable={noteTakerMode}
              onEditorReady={onProNotesEditor}
              onOpenAltTextModalReady={onAltTextOpener}
            />
          ),
        }
      case 'aiNotes':
        return {
          content: (
            <NotesPanel
              sessionId={`${session.sessionId}.aiNotes`}
              collaboration={props.collaboration}
              editable={false}
              emptyReadOnlyMessage={t('session.aiNotesEmpty')}
            />
          ),
        }
      case 'bookmarks':
        return {
          content: (
            <BookmarksPanel
              bookmarks={bookmarks.items}
              transcript={session.transcript}
              readOnlyMode={readOnlyMode}
              onSeek={playback.handleSeek}
              onRemove={(id) => void bookmarks.onDelete(id)}
              onUpdateColour={(id, colour) => void bookmarks.onUpdateColour(id, colour)}
              onAdd={handleAddBookmark}
              onAddToNotes={
                notesAvailable
                  ? (text) =>
                      void insertWhenApplied(paragraphHtml(text)).then(
                        (applied) => applied && toast.success(t('session.addedToNotes')),
                      )
                  : undefined
              }
            />
          ),
        }
      case 'document':
        return { content: session.pdfUrl ? <LazyPdfViewer pdfUrl={session.pdfUrl} /> : null }
      case 'assistant':
        return { content: <StudyAssistantUnavailable /> }
      case 'quiz':
        return {
          content: (
            <QuizPanel
              questions={session.quiz ?? []}
              onAddToNotes={
                notesAvailable
                  ? (item) =>
                      void insertWhenApplied(
                        `<p><strong>${escapeHtml(item.question)}</strong></p><p>${escapeHtml(item.answer)}</p>`,
                      ).then((applied) => applied && toast.success(t('session.quizAddedToNotes')))
                  : undefined
              }
            />
          ),
        }
      case 'video':
        return {
          controls: (
            <CaptionOverlayOptions
              showCaptionOverlay={showCaptionOverlay}
              captionFontSize={layout.captionFontSize}
              captionPosition={layout.captionPosition}
              onToggle={() =>
                layout.setCaptionOverlayOverride(toggledCaptionOverride(showCaptionOverlay, transcriptOpen))
              }
              onFontSizeChange={layout.setCaptionFontSize}
              onPositionChange={layout.setCaptionPosition}
            />
          ),
          content: (
            <CaptionedVideoPanel
              mediaElement={playback.mediaElement instanceof HTMLVideoElement ? playback.mediaElement : null}
              captionTrackUrl={captionTrackUrl}
              transcript={session.transcript}
              fontSize={layout.captionFontSize}
              position={layout.captionPosition}
              visible={showCaptionOverlay}
            />
          ),
        }
    }
  }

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
    <PlaybackBar
      playback={playback}
      title={title}
      duration={playback.mediaDurationMs ?? session.duration}
      audioUrl={session.audioUrl}
      isPdf={session.isPdf}
      readOnlyMode={readOnlyMode}
      noteTakerMode={noteTakerMode}
      noteTakerOrderId={props.noteTaker?.orderId ?? null}
      onSubmitProNotes={props.noteTaker?.onSubmit ? () => askToSubmit(true) : undefined}
      onRequestProNotes={noteTakerMode ? undefined : features.onRequestProNotes}
      showStudyAssistant={assistantAvailable}
      onAddBookmark={handleAddBookmark}
      onSetSubmitConfirmOpen={askToSubmit}
      dockPosition={dock}
      onSetDockPosition={setDock}
      isDocked={docked}
      showWaveform={narrow ? false : layout.showWaveform}
      onSetShowWaveform={layout.setShowWaveform}
      waveformDisabled={narrow}
      studyAssistantInMenu={extraSmall}
      nudgeMode={nudging.nudgeMode}
      onNudgeModeChange={nudging.setNudgeMode}
      onNudge={nudging.nudge}
      hasSavedLayout={layout.hasSavedLayout}
      onSaveLayout={layout.saveLayout}
      onTogglePanel={onTogglePanel}
      onLoadSaved={() => {
        layout.loadSaved()
        toolbar.setToolbarPos(null)
      }}
      availablePanels={availablePanels}
      activePanelIds={layout.activePanelIds}
      bookmarkItems={noteTakerMode ? [] : bookmarks.items}
      cachedWaveformPeaks={props.cache?.waveformPeaks}
      onWaveformPeaksComputed={props.cache?.onWaveformPeaksComputed}
      voiceGenerating={features.readingVoiceGenerating ?? false}
      readingVoiceName={features.currentReadingVoiceName ?? null}
      hideTitle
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
        <div ref={panelRef} className="relative min-h-0 flex-1" data-tour="session-panels">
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
            containerRef={panelRef as unknown as React.RefObject<HTMLElement | null>}
            readOnlyMode={readOnlyMode}
            onAddToNotes={notesAvailable ? insertIntoNotes : undefined}
            addToNotesDisabled={!layout.activePanelIds.includes('notes')}
            onBookmark={session.isPdf || readOnlyMode ? undefined : handleAddBookmark}
            onDefine={noteTakerMode ? undefined : features.onDefineText}
            onSimplify={noteTakerMode ? undefined : features.onSimplifyText}
            onRewrite={noteTakerMode ? undefined : features.onRewriteText}
            onProofread={noteTakerMode ? undefined : features.onProofreadText}
            onReplaceSelection={(text) => notesEditor.current?.chain().focus().insertContent(text).run()}
            handleReadAloud={
              features.onReadAloud ? (text) => readAloud(text, t('session.readingSelection')) : undefined
            }
          />
          <ReadAloudStatusStrip state={readAloudPlayer} />
        </div>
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
        <ConfirmDialog
          open={altTextWarning > 0}
          onOpenChange={(open) => !open && setAltTextWarning(0)}
          icon={ImageOffIcon}
          title={t('editor.altText.saveWithEmptyTitle')}
          description={t('editor.altText.submissionWarning', { count: altTextWarning })}
          cancelLabel={t('editor.altText.keepEditing')}
          confirmLabel={t('editor.altText.addAltText')}
          onConfirm={() => {
            setAltTextWarning(0)
            openAltText.current?.()
          }}
        />
        <ConfirmDialog
          open={submitConfirmOpen}
          onOpenChange={setSubmitConfirmOpen}
          icon={SendIcon}
          title={t('noteTaker.submitTitle')}
          description={t('noteTaker.submitDescription')}
          confirmLabel={t('noteTaker.submitConfirm')}
          loading={submitting}
          loadingLabel={t('noteTaker.submitting')}
          confirmVariant="default"
          onConfirm={() => void submit()}
        />
      </div>
    </PlaybackTimeContext.Provider>
  )
}
