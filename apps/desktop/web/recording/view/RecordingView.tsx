import { CaptionsIcon, NotebookPenIcon, PresentationIcon, RefreshCwIcon } from 'lucide-react'
import { useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { useLiveCaptioning } from '../../captions'
import { createLogger } from '../../core/logger'
import { BackButton, ToolbarIconButton } from '../../ui'
import {
  getRecordingBookmarkTimestamps,
  loadRecordingBookmarks,
  newRecordingBookmark,
  saveRecordingBookmarks,
} from '../bookmarks/recordingBookmarks'
import { RecordingControlBar } from '../controls/RecordingControlBar'
import { useAudioRecording } from '../engine/useAudioRecording'
import { DiscardRecordingDialog } from '../save/DiscardRecordingDialog'
import { SaveRecordingDialog } from '../save/SaveRecordingDialog'
import { noSaveProgress, type SaveProgress } from '../save/saveProgress'
import { RecordingSettingsDialog } from '../settings/RecordingSettingsDialog'
import { RecordingMosaic, type RecordingPanelView } from '../layout/RecordingMosaic'
import type { RecordingPanelId } from '../layout/recordingPanels'
import { useRecordingLayout } from '../layout/useRecordingLayout'
import { FloatingControls } from '../placement/FloatingControls'
import { useToolbarPlacement } from '../placement/useToolbarPlacement'
import { SlidesPanel, type SlidesPanelHandle } from '../slides/SlidesPanel'
import { useSlides } from '../slides/useSlides'
import { CaptionTagPopover } from '../tags/CaptionTagPopover'
import { recordingViewTags, useCaptionTagHotkeys } from '../tags/useCaptionTagHotkeys'
import { CaptionsPanelSeam } from './CaptionsPanelSeam'
import { NotesPanel } from './NotesPanel'
import type { RecordingViewProps } from './recordingViewProps'
import { silenceToastMs } from './silenceRule'
import { TitleField } from './TitleField'
import { useSilenceWarning } from './useSilenceWarning'

const log = createLogger('RecordingView')

/** The screen of one microphone recording: title, timer and limits, panels, bar and dialogs. */
export function RecordingView(props: RecordingViewProps) {
  const { t } = useTranslation()
  const {
    localSessionId,
    collaboration,
    onFinish,
    onDiscard,
    recoveredSession,
    getBackgroundTitle,
    onGetLiveCaptionToken,
    onNavigateHome,
    saveLocked = false,
    onDiscardConfirmOpen,
    onConvertSlides,
  } = props
  const engine = useAudioRecording({
    recoveredSession,
    onRecordingChunkAvailable: props.onRecordingChunkAvailable,
    onRecordingStateChange: props.onRecordingStateChange,
    onRecordingHalted: props.onRecordingHalted,
    onStartFailed: props.onRecordingStartFailed,
  })
  const { recordingState, elapsedSeconds, handleToggleRecording } = engine
  const captions = useLiveCaptioning(
    recordingState,
    engine.selectedDeviceId,
    onGetLiveCaptionToken,
    undefined,
    undefined,
    () => elapsedSeconds,
  )
  const [title, setTitle] = useState(() =>
    engine.hasBackgroundRecording ? (getBackgroundTitle?.() ?? '') : (recoveredSession?.title ?? ''),
  )
  // Chunks and state reports carry the title as it stands.
  engine.syncTitle(title)

  const [settingsOpen, setSettingsOpen] = useState(false)
  // A recording that stopped by itself or reached its limit while another page showed waits for Save.
  const [saveOpen, setSaveOpen] = useState(() => {
    const taken = engine.engine.snapshot()
    return recoveredSession !== undefined || taken.halted !== null || taken.limitReached
  })
  const [discardOpen, setDiscardOpen] = useState(false)
  const [discarding, setDiscarding] = useState(false)
  const [saving, setSaving] = useState(false)
  const [progress, setProgress] = useState<SaveProgress>(noSaveProgress)
  const captionsAvailable = onGetLiveCaptionToken !== undefined
  const slidesAvailable = onConvertSlides !== undefined
  const available = useMemo(
    () => ({ captions: captionsAvailable, slides: slidesAvailable }),
    [captionsAvailable, slidesAvailable],
  )
  const { layout, openPanels, togglePanel, closePanel, changeLayout, areaRef } = useRecordingLayout(available)
  const placement = useToolbarPlacement()
  const { docked } = placement
  const slides = useSlides(onConvertSlides)
  const slidesPanelRef = useRef<SlidesPanelHandle>(null)
  // The tag button shows while live captions run; tags go into their captions.
  useCaptionTagHotkeys(captions.insertCaptionerTag, recordingViewTags)

  // The three-hour limit (kept by the engine): a warning five minutes before, then the save
  // dialog on the paused recording; a recording that stopped by itself goes to the save dialog too.
  const recorderEngine = engine.engine
  useEffect(
    () =>
      recorderEngine.onEvent((event) => {
        if (event.type === 'limit' && event.limit === 'warning') {
          toast.warning(t('toast.recordingFiveMinutesRemaining'))
          return
        }
        if (event.type === 'limit') toast.warning(t('toast.recordingMaxLengthReached'))
        setSaveOpen(true)
      }),
    [recorderEngine, t],
  )

  useSilenceWarning(engine.analyserNode, recordingState === 'recording', () =>
    toast.warning(t('recording.silenceWarning'), { duration: silenceToastMs }),
  )

  const addBookmark = () => {
    try {
      saveRecordingBookmarks(localSessionId, [
        ...loadRecordingBookmarks(localSessionId),
        newRecordingBookmark(Math.round(recorderEngine.elapsedMs()) / 1000),
      ])
    } catch (error) {
      log.warn('Failed to store bookmark', error)
      toast.error(t('toast.bookmarkNotSaved'))
      return
    }
    toast.success(t('session.bookmarkAdded'))
  }

  const finish = () => {
    if (recordingState === 'recording') handleToggleRecording()
    setSaveOpen(true)
  }

  const saveRecording = async () => {
    setSaving(true)
    try {
      const { audioBlob, durationMs } = await engine.finaliseRecording()
      await onFinish(
        title.trim(),
        audioBlob,
        durationMs,
        localSessionId,
        (current, total) => setProgress({ current, total }),
        {
          bookmarkTimestamps: getRecordingBookmarkTimestamps(localSessionId),
          supplementaryFiles: slides.file ? [slides.file] : [],
        },
      )
    } catch (error) {
      log.warn('Saving the recording failed', error)
    } finally {
      engine.cleanup()
      setSaving(false)
      setSaveOpen(false)
      setProgress(noSaveProgress)
    }
  }

  const openDiscard = () => {
    setDiscardOpen(true)
    onDiscardConfirmOpen?.()
  }

  const confirmDiscard = async () => {
    setDiscarding(true)
    try {
      await engine.handleDiscard()
      await onDiscard()
    } finally {
      setDiscarding(false)
      setDiscardOpen(false)
    }
  }

  const bar = (variant: 'docked' | 'floating') => (
    <RecordingControlBar
      variant={variant}
      recordingState={recordingState}
      elapsedSeconds={elapsedSeconds}
      isActive={engine.isActive}
      analyserNode={engine.analyserNode}
      saveLocked={saveLocked}
      onToggleRecording={handleToggleRecording}
      onDiscard={openDiscard}
      onAddBookmark={addBookmark}
      onFinish={finish}
      onOpenSettings={() => setSettingsOpen(true)}
      openPanels={openPanels}
      onTogglePanel={togglePanel}
      showSlidesToggle={slidesAvailable}
      showCaptionsToggle={captionsAvailable}
      spaceStarts
      {...(variant === 'floating'
        ? {
            compact: placement.compact,
            nudgeMode: placement.nudgeMode,
            onNudgeModeChange: placement.setNudgeMode,
            onNudge: placement.nudgeToolbar,
          }
        : {})}
    />
  )

  const slidesReady = slides.status === 'ready' && slides.pdfUrl !== null
  const panelViews: Partial<Record<RecordingPanelId, RecordingPanelView>> = {
    notes: {
      title: 'Personal Notes',
      icon: <NotebookPenIcon />,
      content: (
        <NotesPanel
          localSessionId={localSessionId}
          collaboration={collaboration}
          onDefine={props.onDefine}
          onSimplify={props.onSimplify}
          onRewrite={props.onRewrite}
          onProofread={props.onProofread}
        />
      ),
    },
  }
  if (captionsAvailable) {
    panelViews.captions = {
      title: 'Live Caption',
      icon: <CaptionsIcon />,
      actions: captions.liveCaptionActive ? <CaptionTagPopover onInsertTag={captions.insertCaptionerTag} /> : undefined,
      content: (
        <CaptionsPanelSeam captions={captions} recordingState={recordingState} elapsedSeconds={elapsedSeconds} />
      ),
    }
  }
  if (slidesAvailable) {
    panelViews.slides = {
      title: t('recording.slides'),
      icon: <PresentationIcon />,
      actions: slidesReady ? (
        <>
          <span
            title={slides.fileName}
            className="hidden max-w-[16ch] truncate text-xs text-muted-foreground sm:inline"
          >
            {slides.fileName}
          </span>
          <ToolbarIconButton
            label={t('recording.replaceSlides')}
            tooltipDelayMs={400}
            className="size-7"
            onClick={() => slidesPanelRef.current?.openPicker()}
          >
            <RefreshCwIcon aria-hidden="true" />
          </ToolbarIconButton>
        </>
      ) : undefined,
      content: (
        <SlidesPanel
          ref={slidesPanelRef}
          status={slides.status}
          pdfUrl={slides.pdfUrl}
          fileName={slides.fileName}
          onPickFile={slides.convertFile}
        />
      ),
    }
  }

  return (
    <div
      ref={placement.drag.containerRef}
      className="relative flex h-full min-h-0 flex-col"
      data-recording-state={recordingState}
    >
      <header className="flex items-center gap-3 border-b border-border px-4 py-2">
        <BackButton label={t('nav.home')} onClick={onNavigateHome} />
        <TitleField title={title} onTitleChange={setTitle} />
        {docked && bar('docked')}
      </header>
      <div ref={areaRef} className="min-h-0 flex-1" data-testid="recording-panels">
        <RecordingMosaic
          layout={layout}
          onChange={changeLayout}
          panels={panelViews}
          onClose={closePanel}
          onOpen={togglePanel}
        />
      </div>
      {!docked && (
        <FloatingControls drag={placement.drag} analyserNode={engine.analyserNode} compact={placement.compact}>
          {bar('floating')}
        </FloatingControls>
      )}

      <RecordingSettingsDialog
        open={settingsOpen}
        onOpenChange={setSettingsOpen}
        devices={engine.devices}
        selectedDeviceId={engine.selectedDeviceId}
        onDeviceChange={engine.handleDeviceChange}
        deviceChangeDisabled={recordingState !== 'idle'}
        toolbarDocked={placement.toolbarDocked}
        onToolbarDockedChange={placement.setToolbarDocked}
      />
      <SaveRecordingDialog
        open={saveOpen}
        onOpenChange={setSaveOpen}
        title={title}
        onTitleChange={setTitle}
        elapsedSeconds={elapsedSeconds}
        saving={saving}
        progress={progress}
        onSave={() => void saveRecording()}
      />
      <DiscardRecordingDialog
        open={discardOpen}
        onOpenChange={setDiscardOpen}
        onConfirm={() => void confirmDiscard()}
        saveLocked={saveLocked}
        discarding={discarding}
      />
    </div>
  )
}
