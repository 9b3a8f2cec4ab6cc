import { PlaybackBar, type MediaPlaybackController } from '../playback'
import type { PanelLayout } from './usePanelLayout'
import type { SessionViewerProps } from './viewerProps'

export interface SessionBarProps {
  props: SessionViewerProps
  playback: MediaPlaybackController
  panels: PanelLayout
  noteTakerMode: boolean
  assistantAvailable: boolean
  onAddBookmark: () => void
  askToSubmit: (open: boolean) => void
}

/** The viewer's playback bar, wired to the session, its panels and its dock. */
export function SessionBar({
  props,
  playback,
  panels,
  noteTakerMode,
  assistantAvailable,
  onAddBookmark,
  askToSubmit,
}: SessionBarProps) {
  const { session, features = {} } = props
  const { layout, narrow, extraSmall, nudging } = panels
  return (
    <PlaybackBar
      playback={playback}
      title={session.title}
      duration={playback.mediaDurationMs ?? session.duration}
      audioUrl={session.audioUrl}
      waveformUploadId={session.recordingUploadId}
      isPdf={session.isPdf}
      readOnlyMode={props.readOnlyMode}
      noteTakerMode={noteTakerMode}
      noteTakerOrderId={props.noteTaker?.orderId ?? null}
      onSubmitProNotes={props.noteTaker?.onSubmit ? () => askToSubmit(true) : undefined}
      onRequestProNotes={noteTakerMode ? undefined : features.onRequestProNotes}
      showStudyAssistant={assistantAvailable}
      onAddBookmark={onAddBookmark}
      onSetSubmitConfirmOpen={askToSubmit}
      dockPosition={panels.dock}
      onSetDockPosition={panels.setDock}
      isDocked={panels.docked}
      showWaveform={narrow ? false : layout.showWaveform}
      onSetShowWaveform={layout.setShowWaveform}
      waveformDisabled={narrow}
      studyAssistantInMenu={extraSmall}
      nudgeMode={nudging.nudgeMode}
      onNudgeModeChange={nudging.setNudgeMode}
      onNudge={nudging.nudge}
      hasSavedLayout={layout.hasSavedLayout}
      onSaveLayout={layout.saveLayout}
      onTogglePanel={panels.onTogglePanel}
      onLoadSaved={panels.loadSavedAndRecentre}
      availablePanels={panels.availablePanels}
      activePanelIds={layout.activePanelIds}
      bookmarkItems={noteTakerMode ? [] : props.bookmarks.items}
      cachedWaveformPeaks={props.cache?.waveformPeaks}
      onWaveformPeaksComputed={props.cache?.onWaveformPeaksComputed}
      voiceGenerating={features.readingVoiceGenerating ?? false}
      readingVoiceName={features.currentReadingVoiceName ?? null}
      hideTitle
    />
  )
}
