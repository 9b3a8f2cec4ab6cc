import { useCallback, useEffect, useRef, useState } from 'react'
import { MicIcon, MonitorSpeakerIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { isDesktop } from '../../core/platform'
import { useOnboardingStore } from '../../core/stores'
import { NoteEditor } from '../../notes'
import { ConfirmDialog, Input, useFloatingToolbar } from '../../ui'
import { RecordingControlBar, type RecordingPanelId } from '../controls/RecordingControlBar'
import { haltMessage } from '../engine/haltMessages'
import { createRecorderEngine, type OpenRecorder } from '../engine/recorderEngine'
import { useEngineSnapshot } from '../engine/useEngineSnapshot'
import { useMicrophone } from '../engine/useMicrophone'
import { FloatingControls } from '../placement/FloatingControls'
import { startMediaRecorder, startWebCodecsRecorder, type ChunkRecorder } from '../recorder'
import { DiscardRecordingDialog } from '../save/DiscardRecordingDialog'
import { noSaveProgress, type SaveProgress } from '../save/saveProgress'
import { ScreenRecordingSettingsDialog } from '../settings/ScreenRecordingSettingsDialog'
import { acceptTitle, maxTitleLength } from '../view/titleRules'
import { buildAudioMix, createMixContext, type AudioMix } from './audioMix'
import {
  chooseScreenMimeType,
  hostDisplay,
  openBrowserDisplay,
  screenFrameRate,
  type DisplaySource,
} from './displaySource'
import { startHostScreenFeed } from './hostScreenFeed'
import { newBookmark, type ScreenBookmark } from './screenBookmark'
import type { ScreenRecordingViewProps } from './screenRecordingProps'
import { LevelMeterBlock } from './LevelMeterBlock'
import { ScreenSaveDialog } from './ScreenSaveDialog'
import { HostFramePreview, ScreenSharePreview } from './ScreenSharePreview'
import { ScreenSourcePicker } from './ScreenSourcePicker'
import { clampWidth, defaultNotesPanelWidthPx, notesPanelWidthLimits } from './notesPanelWidth'
import { NotesResizeHandle } from './NotesResizeHandle'

const noPanels: ReadonlySet<RecordingPanelId> = new Set()
const notesOnly: ReadonlySet<RecordingPanelId> = new Set(['notes'])

/** The screen of `/screen-record`: share a screen, mix the system's audio and the microphone, record, save. */
export function ScreenRecordingView(props: ScreenRecordingViewProps) {
  const { t } = useTranslation()
  const [title, setTitle] = useState('')
  const latest = useRef(props)
  latest.current = props
  // The same engine as a microphone recording: the clock, pause and resume, the limit, a halt.
  const [engine] = useState(() =>
    createRecorderEngine({
      reports: {
        onChunk: (index, chunk, mimeType, chunkTitle) =>
          latest.current.onRecordingChunkAvailable?.(index, chunk, mimeType || 'video/webm', chunkTitle),
        onHalted: (reason) => {
          const message = haltMessage[reason]
          if (message) toast.error(t(message))
        },
      },
    }),
  )
  const { state, elapsedSeconds: elapsed } = useEngineSnapshot(engine)
  const microphone = useMicrophone()
  const [systemAnalyser, setSystemAnalyser] = useState<AnalyserNode | null>(null)
  const [systemAudio, setSystemAudio] = useState(true)
  const [micEnabled, setMicEnabled] = useState(true)
  const [settingsOpen, setSettingsOpen] = useState(false)
  const [saveOpen, setSaveOpen] = useState(false)
  const [discardOpen, setDiscardOpen] = useState(false)
  const [pickerOpen, setPickerOpen] = useState(false)
  const [saving, setSaving] = useState(false)
  const [progress, setProgress] = useState<SaveProgress>(noSaveProgress)
  const [preview, setPreview] = useState<DisplaySource | null>(null)
  const bookmarks = useRef<ScreenBookmark[]>([])
  const display = useRef<DisplaySource | null>(null)
  const unlistenEnded = useRef<(() => void) | null>(null)
  const micTrack = useRef<MediaStreamTrack | null>(null)
  const mix = useRef<AudioMix | null>(null)
  const pickAnswer = useRef<((sourceId: string | null) => void) | null>(null)
  // The bar's keys are quiet while the tour runs; its buttons still move it.
  const tourRunning = useOnboardingStore((tour) => tour.running)
  const floating = useFloatingToolbar(true, !tourRunning)
  const viewRef = floating.drag.containerRef
  const [notesShown, setNotesShown] = useState(false)
  const [notesWidth, setNotesWidth] = useState(defaultNotesPanelWidthPx)
  const [viewWidth, setViewWidth] = useState(0)

  // The notes panel never grows past what the view leaves it; a wider view does not widen it back.
  useEffect(() => {
    const view = viewRef.current
    if (!view) return
    const observer = new ResizeObserver(() => {
      const width = view.clientWidth
      setViewWidth(width)
      if (width > 0) setNotesWidth((current) => clampWidth(current, notesPanelWidthLimits(width)))
    })
    observer.observe(view)
    return () => observer.disconnect()
  }, [viewRef])

  const active = state === 'recording' || state === 'paused'
  useEffect(() => latest.current.onActiveChange?.(active), [active])

  /** Lets go of the capture and the mix; the microphone and its meter stay until unmount. */
  const releaseSources = useCallback(() => {
    unlistenEnded.current?.()
    unlistenEnded.current = null
    display.current?.stop()
    display.current = null
    setPreview(null)
    latest.current.onStopSystemAudio?.()
    void mix.current?.close()
    mix.current = null
    setSystemAnalyser(null)
  }, [])

  const finish = () => {
    engine.pause()
    setSaveOpen(true)
  }

  // A recording that stopped by itself (the share ended, the microphone went, a chunk could
  // not be kept) has nothing more to record: its sources go, and what was recorded waits for Save.
  useEffect(
    () =>
      engine.onEvent((event) => {
        if (event.type === 'limit' && event.limit === 'warning') {
          toast.warning(t('toast.recordingFiveMinutesRemaining'))
          return
        }
        if (event.type === 'limit') toast.warning(t('toast.recordingMaxLengthReached'))
        else releaseSources()
        setSaveOpen(true)
      }),
    [engine, releaseSources, t],
  )

  const pickHostSource = () =>
    new Promise<string | null>((resolve) => {
      pickAnswer.current = resolve
      setPickerOpen(true)
    })

  const open: OpenRecorder = async (onChunk) => {
    let source: DisplaySource | null = null
    // One context for the bridge, the mix and the recorder's tap: audio does not cross contexts
    // here. Made inside the click: WebKitGTK never starts an audio context made after an await.
    let context: AudioContext | null = createMixContext()
    try {
      if (isDesktop) {
        const sourceId = await pickHostSource()
        if (!sourceId) {
          void context.close().catch(() => {})
          return null
        }
        source = hostDisplay(await startHostScreenFeed(sourceId, screenFrameRate))
      } else {
        try {
          source = await openBrowserDisplay(systemAudio)
        } catch (error) {
          // The share picker was cancelled: nothing to say.
          if (error instanceof DOMException && error.name === 'NotAllowedError') {
            void context.close().catch(() => {})
            return null
          }
          throw error
        }
      }
      display.current = source
      setPreview(source)
      unlistenEnded.current = source.onEnded(() => void engine.halt('sharing-ended'))

      let system: AudioNode | MediaStream | null = null
      if (systemAudio) {
        const { onStartSystemAudio, checkSystemAudioPermission, onOpenSystemAudioSettings } = latest.current
        if (onStartSystemAudio) {
          const started = await onStartSystemAudio(context)
          if (started) system = started.analyserNode
          else {
            const granted = checkSystemAudioPermission ? await checkSystemAudioPermission().catch(() => true) : true
            if (!granted) {
              toast.warning(t('recording.systemAudioPermissionTitle'), {
                description: t('recording.systemAudioPermissionDescription'),
                duration: 10_000,
                action: onOpenSystemAudioSettings
                  ? { label: t('recording.openScreenRecordingSettings'), onClick: onOpenSystemAudioSettings }
                  : undefined,
              })
            } else {
              toast.warning(t('toast.systemAudioUnavailable'))
            }
          }
        } else if (source.stream && source.stream.getAudioTracks().length > 0) {
          system = new MediaStream(source.stream.getAudioTracks())
        }
      }
      const voice = micEnabled ? microphone.current() : null
      mix.current = buildAudioMix(context, { system, microphone: voice })
      context = null
      setSystemAnalyser(mix.current?.systemAnalyser ?? null)
      const audioTracks = mix.current ? [mix.current.track] : []
      const started: ChunkRecorder = source.feed
        ? await startWebCodecsRecorder({
            stream: new MediaStream(),
            ...(mix.current ? { audioSource: mix.current.output } : {}),
            video: source.feed,
            onChunk,
          })
        : startMediaRecorder(
            { stream: new MediaStream([...source.stream!.getVideoTracks(), ...audioTracks]), onChunk },
            chooseScreenMimeType(),
          )
      micTrack.current = voice?.getAudioTracks()[0] ?? null
      return started
    } catch (error) {
      // Nothing of a start that failed keeps running: capture, loopback and mix go.
      if (context) void context.close().catch(() => {})
      if (source) releaseSources()
      throw error
    }
  }

  const start = async () => {
    const outcome = await engine.start(open)
    if (outcome === 'failed') toast.error(t('toast.recordingStartFailed'))
    if (outcome !== 'started') return
    // Bookmarks belong to this recording, not to one before it whose save failed.
    bookmarks.current = []
    if (micTrack.current) engine.haltWhenEnded(micTrack.current, 'microphone-lost')
  }

  const toggle = () => {
    if (state === 'idle') void start()
    else engine.toggle()
  }

  const closeSave = (isOpen: boolean) => {
    if (isOpen || saving) return
    setSaveOpen(false)
    // A halted recording cannot be resumed: it waits, paused, for Finish.
    if (!engine.snapshot().halted) engine.resume()
  }

  const save = async () => {
    if (!engine.recorder) return
    setSaving(true)
    try {
      const { audioBlob, durationMs } = await engine.finalise()
      releaseSources()
      // The recorder is stopped whatever the save's outcome: the view shows that.
      engine.reset()
      await latest.current.onFinish(
        title.trim(),
        audioBlob,
        durationMs,
        (done, total) => setProgress({ current: done, total }),
        {
          bookmarkTimestamps: bookmarks.current.map((bookmark) => bookmark.timestamp),
          supplementaryFiles: [],
        },
      )
    } finally {
      setSaving(false)
      setSaveOpen(false)
    }
  }

  const discard = async () => {
    setDiscardOpen(false)
    await engine.discard()
    releaseSources()
    latest.current.onDiscard()
  }

  const addBookmark = () => {
    bookmarks.current.push(newBookmark(Math.round(engine.elapsedMs()) / 1000))
    toast.success(t('session.bookmarkAdded'))
  }

  // Unmounting lets go of everything. The recorder stops and hands over its last chunk first:
  // its capture runs inside the mix, which closes only after that, as on every other path.
  const releaseMicrophone = microphone.release
  useEffect(
    () => () => {
      unlistenEnded.current?.()
      unlistenEnded.current = null
      const released = latest.current.onRecorderReleased
      void engine.discard().finally(() => {
        releaseSources()
        releaseMicrophone()
        released?.()
      })
    },
    [engine, releaseMicrophone, releaseSources],
  )

  const status = t(
    state === 'idle'
      ? 'recording.screenStatusIdle'
      : state === 'paused'
        ? 'recording.screenStatusPaused'
        : 'recording.screenStatusRecording',
  )

  return (
    <div ref={viewRef} className="relative flex h-full min-h-0 flex-col gap-3 p-4">
      <div className="flex flex-col gap-1">
        <label htmlFor="screen-recording-title" className="text-sm font-medium">
          {t('recording.sessionName')}
        </label>
        <Input
          id="screen-recording-title"
          value={title}
          maxLength={maxTitleLength}
          placeholder={t('recording.sessionTitlePlaceholder')}
          aria-label={t('recording.sessionTitleLabel')}
          onChange={(event) => {
            const next = acceptTitle(title, event.target.value)
            engine.setTitle(next)
            setTitle(next)
          }}
        />
        <span className="self-end text-xs text-muted-foreground">
          {String(title.length).padStart(2, '0')}/{maxTitleLength}
        </span>
      </div>
      <div className="flex min-h-0 flex-1 gap-2">
        <div className="flex min-h-0 min-w-0 flex-1 flex-col items-center gap-4 overflow-y-auto">
          {preview?.stream ? (
            <ScreenSharePreview stream={preview.stream} />
          ) : preview?.feed ? (
            <HostFramePreview feed={preview.feed} />
          ) : null}
          {systemAudio ? (
            <LevelMeterBlock
              icon={<MonitorSpeakerIcon aria-hidden="true" className="size-4" />}
              label={state !== 'idle' && !systemAnalyser ? t('recording.systemAudioSilent') : t('session.systemAudio')}
              analyserNode={systemAnalyser}
              colour="96, 165, 250"
            />
          ) : null}
          {micEnabled ? (
            <LevelMeterBlock
              icon={<MicIcon aria-hidden="true" className="size-4" />}
              label={t('session.microphone')}
              analyserNode={microphone.analyserNode}
              colour="52, 211, 153"
            />
          ) : null}
          <p role="status" className="text-sm text-muted-foreground">
            {status}
          </p>
        </div>
        {notesShown ? (
          <>
            <NotesResizeHandle
              width={notesWidth}
              limits={() => notesPanelWidthLimits(viewRef.current?.clientWidth || viewWidth)}
              onWidthChange={setNotesWidth}
            />
            <div
              className="min-h-0 shrink-0 overflow-hidden rounded-md border border-border"
              style={{ width: notesWidth }}
              data-panel="notes-editor"
            >
              {/* Kept in the editor while the view lives; these notes are not saved. */}
              <NoteEditor
                className="h-full"
                placeholder={t('recording.notesPlaceholder')}
                stickySimpleToolbar={false}
              />
            </div>
          </>
        ) : null}
      </div>
      <FloatingControls drag={floating.drag} compact={floating.compact} lift="5%">
        <RecordingControlBar
          variant="floating"
          recordingState={state}
          elapsedSeconds={elapsed}
          isActive={active}
          analyserNode={null}
          onToggleRecording={toggle}
          onDiscard={() => setDiscardOpen(true)}
          onAddBookmark={addBookmark}
          onFinish={finish}
          onOpenSettings={() => setSettingsOpen(true)}
          openPanels={notesShown ? notesOnly : noPanels}
          onTogglePanel={() => setNotesShown((shown) => !shown)}
          sessionNotesNames
          compact={floating.compact}
          nudgeMode={floating.nudgeMode}
          onNudgeModeChange={floating.setNudgeMode}
          onNudge={floating.nudgeToolbar}
        />
      </FloatingControls>
      <ScreenSourcePicker
        open={pickerOpen}
        onPick={(sourceId) => {
          setPickerOpen(false)
          pickAnswer.current?.(sourceId)
          pickAnswer.current = null
        }}
      />
      <ScreenRecordingSettingsDialog
        open={settingsOpen}
        onOpenChange={setSettingsOpen}
        systemAudio={systemAudio}
        micEnabled={micEnabled}
        selectedDeviceId={microphone.selectedDeviceId}
        devices={microphone.devices}
        isActive={active}
        onApply={(settings) => {
          setSystemAudio(settings.systemAudio)
          setMicEnabled(settings.micEnabled)
          // A running recording keeps its microphone.
          if (settings.selectedDeviceId !== microphone.selectedDeviceId)
            microphone.select(settings.selectedDeviceId, !active)
        }}
      />
      <ScreenSaveDialog
        open={saveOpen}
        onOpenChange={closeSave}
        title={title}
        onTitleChange={(next) => {
          engine.setTitle(next)
          setTitle(next)
        }}
        elapsedSeconds={elapsed}
        saving={saving}
        progress={progress}
        onSave={() => void save()}
      />
      <DiscardRecordingDialog open={discardOpen} onOpenChange={setDiscardOpen} onConfirm={() => void discard()} />
      <ConfirmDialog
        open={props.leaveConfirmOpen ?? false}
        onOpenChange={(open) => !open && props.onLeaveCancel?.()}
        title={t('recording.leaveWhileRecordingTitle')}
        description={t('recording.leaveWhileRecordingDescription')}
        confirmLabel={t('recording.leaveWhileRecordingConfirm')}
        cancelLabel={t('recording.leaveWhileRecordingCancel')}
        confirmVariant="destructive"
        onConfirm={() => props.onLeaveConfirm?.()}
      />
    </div>
  )
}
