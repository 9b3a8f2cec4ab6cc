import { useCallback, useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { useLiveCaptioning } from '../../captions'
import { createLogger } from '../../core/logger'
import { BackButton, cn } from '../../ui'
import { getRecordingBookmarkTimestamps, loadRecordingBookmarks, newRecordingBookmark, saveRecordingBookmarks } from '../bookmarks/recordingBookmarks'
import { RecordingControlBar, type RecordingPanelId } from '../controls/RecordingControlBar'
import { useAudioRecording } from '../engine/useAudioRecording'
import { DiscardRecordingDialog } from '../save/DiscardRecordingDialog'
import { SaveRecordingDialog } from '../save/SaveRecordingDialog'
import { noSaveProgress, type SaveProgress } from '../save/saveProgress'
import { RecordingSettingsDialog } from '../settings/RecordingSettingsDialog'
import { CaptionsPanelSeam } from './CaptionsPanelSeam'
import { NotesPanel } from './NotesPanel'
import { recordingLimitAction } from './recordingLimits'
import type { RecordingViewProps } from './recordingViewProps'
import { silenceToastMs } from './silenceRule'
import { TitleField } from './TitleField'
import { readToolbarDocked, writeToolbarDocked } from './toolbarDockPreference'
import { useSilenceWarning } from './useSilenceWarning'
import { useWideViewport } from './useWideViewport'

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
  } = props
  const engine = useAudioRecording({
    recoveredSession,
    getBackgroundElapsedSeconds: props.getBackgroundElapsedSeconds,
    onRecordingChunkAvailable: props.onRecordingChunkAvailable,
    onRecordingStateChange: props.onRecordingStateChange,
    onRecordingHalted: props.onRecordingHalted,
  })
  const { recordingState, elapsedSeconds, handleToggleRecording } = engine
  const captions = useLiveCaptioning(recordingState, engine.selectedDeviceId, onGetLiveCaptionToken, undefined, undefined, () => elapsedSeconds)
  const [title, setTitle] = useState(() =>
    engine.hasBackgroundRecording ? (getBackgroundTitle?.() ?? '') : (recoveredSession?.title ?? ''),
  )
  // Chunks and state reports carry the title as it stands.
  engine.syncTitle(title)

  const [settingsOpen, setSettingsOpen] = useState(false)
  const [toolbarDocked, setToolbarDockedState] = useState(readToolbarDocked)
  const [saveOpen, setSaveOpen] = useState(recoveredSession !== undefined)
  const [discardOpen, setDiscardOpen] = useState(false)
  const [discarding, setDiscarding] = useState(false)
  const [saving, setSaving] = useState(false)
  const [progress, setProgress] = useState<SaveProgress>(noSaveProgress)
  const captionsAvailable = onGetLiveCaptionToken !== undefined
  const [openPanels, setOpenPanels] = useState<ReadonlySet<RecordingPanelId>>(() => new Set(['notes']))
  const wide = useWideViewport()
  const docked = toolbarDocked && wide

  // The three-hour limit: a warning five minutes before, then a pause and the save dialog.
  useEffect(() => {
    const action = recordingLimitAction(elapsedSeconds, recordingState)
    if (action === 'stop') {
      handleToggleRecording()
      setSaveOpen(true)
      toast.warning(t('toast.recordingMaxLengthReached'))
    } else if (action === 'warn') {
      toast.warning(t('toast.recordingFiveMinutesRemaining'))
    }
  }, [elapsedSeconds, recordingState, handleToggleRecording, t])

  useSilenceWarning(engine.analyserNode, recordingState === 'recording', () =>
    toast.warning(t('recording.silenceWarning'), { duration: silenceToastMs }),
  )

  const setToolbarDocked = useCallback((next: boolean) => {
    setToolbarDockedState(next)
    writeToolbarDocked(next)
  }, [])

  const togglePanel = (panel: RecordingPanelId) => {
    if (panel === 'captions' && !captionsAvailable) return
    setOpenPanels((current) => {
      const next = new Set(current)
      if (next.has(panel)) next.delete(panel)
      else next.add(panel)
      return next
    })
  }

  const addBookmark = () => {
    try {
      saveRecordingBookmarks(localSessionId, [...loadRecordingBookmarks(localSessionId), newRecordingBookmark(elapsedSeconds)])
    } catch (error) {
      log.warn('Failed to store bookmark', error)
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
      await onFinish(title.trim(), audioBlob, durationMs, localSessionId, (current, total) => setProgress({ current, total }), {
        bookmarkTimestamps: getRecordingBookmarkTimestamps(localSessionId),
        supplementaryFiles: [],
      })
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
      showCaptionsToggle={captionsAvailable}
    />
  )

  const panels: RecordingPanelId[] = (['captions', 'notes'] as const).filter(
    (panel) => openPanels.has(panel) && (panel !== 'captions' || captionsAvailable),
  )

  return (
    <div className="relative flex h-full min-h-0 flex-col" data-recording-state={recordingState}>
      <header className="flex items-center gap-3 border-b border-border px-4 py-2">
        <BackButton label={t('nav.home')} onClick={onNavigateHome} />
        <TitleField title={title} onTitleChange={setTitle} />
        {docked && bar('docked')}
      </header>
      <div className="flex min-h-0 flex-1 gap-3 p-3">
        {panels.map((panel) => (
          <section
            key={panel}
            aria-label={panel === 'notes' ? t('recording.hideNotes') : t('recording.hideCaptions')}
            data-panel={panel}
            className={cn('min-h-0 min-w-[258px] flex-1 overflow-auto rounded-xl border border-border bg-card')}
          >
            {panel === 'notes' ? <NotesPanel localSessionId={localSessionId} collaboration={collaboration} /> : <CaptionsPanelSeam captions={captions} recordingState={recordingState} elapsedSeconds={elapsedSeconds} />}
          </section>
        ))}
      </div>
      {!docked && <div className="pointer-events-auto absolute bottom-6 left-1/2 z-40 -translate-x-1/2">{bar('floating')}</div>}

      <RecordingSettingsDialog
        open={settingsOpen}
        onOpenChange={setSettingsOpen}
        devices={engine.devices}
        selectedDeviceId={engine.selectedDeviceId}
        onDeviceChange={engine.handleDeviceChange}
        deviceChangeDisabled={recordingState !== 'idle'}
        toolbarDocked={toolbarDocked}
        onToolbarDockedChange={setToolbarDocked}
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
