import { useCallback, useEffect, useRef, useState } from 'react'
import { MicIcon, MonitorSpeakerIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { isDesktop } from '../../core/platform'
import { NoteEditor } from '../../notes'
import { ConfirmDialog, Input, useFloatingToolbar } from '../../ui'
import { RecordingControlBar, type RecordingPanelId } from '../controls/RecordingControlBar'
import { chooseInputDevice, type AudioInputDevice } from '../devices/chooseInputDevice'
import { getPreferredInputDeviceId, setPreferredInputDeviceId } from '../devices/preferredInputDevice'
import { buildLevelGraph, type LevelGraph } from '../engine/levelGraph'
import { listMicrophones, openMicrophone, stopTracks } from '../engine/microphone'
import { FloatingControls } from '../placement/FloatingControls'
import type { RecordingState } from '../engine/recordingTypes'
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
import { ScreenSharePreview } from './ScreenSharePreview'
import { ScreenSourcePicker } from './ScreenSourcePicker'
import { clampWidth, defaultNotesPanelWidthPx, notesPanelWidthLimits } from './notesPanelWidth'
import { NotesResizeHandle } from './NotesResizeHandle'

const log = createLogger('ScreenRecordingView')
const noPanels: ReadonlySet<RecordingPanelId> = new Set()
const notesOnly: ReadonlySet<RecordingPanelId> = new Set(['notes'])

/** The screen of `/screen-record`: share a screen, mix the system's audio and the microphone, record, save. */
export function ScreenRecordingView(props: ScreenRecordingViewProps) {
  const { t } = useTranslation()
  const [title, setTitle] = useState('')
  const titleRef = useRef('')
  const [state, setState] = useState<RecordingState>('idle')
  const [elapsed, setElapsed] = useState(0)
  const elapsedRef = useRef(0)
  const [devices, setDevices] = useState<AudioInputDevice[]>([])
  const [deviceId, setDeviceId] = useState('')
  const [micAnalyser, setMicAnalyser] = useState<AnalyserNode | null>(null)
  const [systemAnalyser, setSystemAnalyser] = useState<AnalyserNode | null>(null)
  const [systemAudio, setSystemAudio] = useState(true)
  const [micEnabled, setMicEnabled] = useState(true)
  const [settingsOpen, setSettingsOpen] = useState(false)
  const [saveOpen, setSaveOpen] = useState(false)
  const [discardOpen, setDiscardOpen] = useState(false)
  const [pickerOpen, setPickerOpen] = useState(false)
  const [saving, setSaving] = useState(false)
  const [progress, setProgress] = useState<SaveProgress>(noSaveProgress)
  const [preview, setPreview] = useState<MediaStream | null>(null)
  const bookmarks = useRef<ScreenBookmark[]>([])
  const display = useRef<DisplaySource | null>(null)
  const unlistenEnded = useRef<(() => void) | null>(null)
  const sharingEnded = useRef(false)
  const microphone = useRef<MediaStream | null>(null)
  const meter = useRef<LevelGraph | null>(null)
  const mix = useRef<AudioMix | null>(null)
  const recorder = useRef<ChunkRecorder | null>(null)
  const chunks = useRef<Blob[]>([])
  const timer = useRef<ReturnType<typeof setInterval> | null>(null)
  const pickAnswer = useRef<((sourceId: string | null) => void) | null>(null)
  const latest = useRef(props)
  latest.current = props
  const floating = useFloatingToolbar()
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

  const startTimer = () => {
    if (timer.current) return
    timer.current = setInterval(() => {
      elapsedRef.current += 1
      setElapsed(elapsedRef.current)
    }, 1000)
  }
  const stopTimer = () => {
    if (timer.current) clearInterval(timer.current)
    timer.current = null
  }

  // The device list, once.
  useEffect(() => {
    let alive = true
    listMicrophones()
      .then(({ devices: found, permissionDeviceId }) => {
        if (!alive) return
        setDevices(found)
        setDeviceId(chooseInputDevice(found, getPreferredInputDeviceId(), permissionDeviceId ?? found[0]?.deviceId))
      })
      .catch((error: unknown) => log.warn('Mic permission denied or no audio devices available', error))
    return () => {
      alive = false
    }
  }, [])

  // The microphone and its meter follow the selected device.
  useEffect(() => {
    if (!deviceId) return
    let alive = true
    void openMicrophone(deviceId)
      .then((stream) => {
        if (!alive) return stopTracks(stream)
        stopTracks(microphone.current)
        meter.current?.disconnect()
        if (meter.current && meter.current.context.state !== 'closed') void meter.current.context.close()
        microphone.current = stream
        meter.current = buildLevelGraph(stream)
        setMicAnalyser(meter.current.analyser)
      })
      .catch((error: unknown) => log.warn('Mic stream unavailable for visualiser', error))
    return () => {
      alive = false
    }
  }, [deviceId])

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

  const pause = () => {
    recorder.current?.pause()
    setState('paused')
    stopTimer()
  }

  const finish = () => {
    if (recorder.current?.state === 'recording') pause()
    setSaveOpen(true)
  }
  const finishRef = useRef(finish)
  finishRef.current = finish

  const pickHostSource = () =>
    new Promise<string | null>((resolve) => {
      pickAnswer.current = resolve
      setPickerOpen(true)
    })

  const start = async () => {
    if (state !== 'idle' || recorder.current) return
    chunks.current = []
    let source: DisplaySource | null = null
    // One context for the bridge, the mix and the recorder's tap: audio does not cross contexts
    // here. Made inside the click: WebKitGTK never starts an audio context made after an await.
    let context: AudioContext | null = createMixContext()
    try {
      if (isDesktop) {
        const sourceId = await pickHostSource()
        if (!sourceId) {
          void context.close().catch(() => {})
          return
        }
        source = hostDisplay(await startHostScreenFeed(sourceId, screenFrameRate))
      } else {
        source = await openBrowserDisplay(systemAudio)
      }
      display.current = source
      setPreview(source.stream)
      sharingEnded.current = false
      unlistenEnded.current = source.onEnded(() => {
        sharingEnded.current = true
        if (recorder.current && recorder.current.state !== 'inactive') finishRef.current()
      })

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
              toast.warning('System audio could not be started. This recording will not include it.')
            }
          }
        } else if (source.stream && source.stream.getAudioTracks().length > 0) {
          system = new MediaStream(source.stream.getAudioTracks())
        }
      }
      mix.current = buildAudioMix(context, { system, microphone: micEnabled ? microphone.current : null })
      context = null
      setSystemAnalyser(mix.current?.systemAnalyser ?? null)
      const audioTracks = mix.current ? [mix.current.track] : []
      const onChunk = (chunk: Blob, index: number) => {
        chunks.current.push(chunk)
        latest.current.onRecordingChunkAvailable?.(index, chunk, chunk.type || 'video/webm', titleRef.current)
      }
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
      recorder.current = started
      elapsedRef.current = 0
      setElapsed(0)
      setState('recording')
      startTimer()
    } catch (error) {
      log.warn('User cancelled the screen picker or screen capture failed', error)
      // Nothing of a start that failed keeps running: capture, loopback and mix go.
      if (context) void context.close().catch(() => {})
      if (source) releaseSources()
    }
  }

  const toggle = () => {
    if (state === 'idle') void start()
    else if (state === 'recording') pause()
    else resume()
  }

  const resume = () => {
    const current = recorder.current
    // An ended share cannot be recorded further: the recording can only be saved.
    if (!current || current.state !== 'paused' || sharingEnded.current) return
    current.resume()
    setState('recording')
    startTimer()
  }

  const closeSave = (open: boolean) => {
    if (open || saving) return
    setSaveOpen(false)
    if (!sharingEnded.current) return resume()
    // Nothing is left to record: the file is finished now and waits, paused, for Finish.
    void recorder.current?.stop()
    releaseSources()
  }

  const save = async () => {
    const current = recorder.current
    if (!current) return
    setSaving(true)
    try {
      await current.stop()
      stopTimer()
      const blob = new Blob(chunks.current, { type: current.mimeType })
      releaseSources()
      recorder.current = null
      // The recorder is stopped whatever the save's outcome: the view shows that.
      setState('idle')
      await latest.current.onFinish(
        title.trim(),
        blob,
        elapsedRef.current * 1000,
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
    const current = recorder.current
    recorder.current = null
    if (current && current.state !== 'inactive') await current.stop().catch(() => {})
    releaseSources()
    stopTimer()
    setState('idle')
    latest.current.onDiscard()
  }

  const addBookmark = () => {
    bookmarks.current.push(newBookmark(elapsedRef.current))
    toast.success(t('session.bookmarkAdded'))
  }

  // Unmounting lets go of everything.
  useEffect(
    () => () => {
      unlistenEnded.current?.()
      display.current?.stop()
      stopTracks(microphone.current)
      meter.current?.disconnect()
      if (meter.current && meter.current.context.state !== 'closed') void meter.current.context.close()
      void mix.current?.close()
      const current = recorder.current
      if (current && current.state !== 'inactive') void current.stop()
      if (timer.current) clearInterval(timer.current)
      latest.current.onStopSystemAudio?.()
    },
    [],
  )

  const status =
    state === 'idle'
      ? 'Press the record button to choose a screen and start'
      : state === 'paused'
        ? 'Recording paused'
        : 'Recording in progress'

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
            titleRef.current = next
            setTitle(next)
          }}
        />
        <span className="self-end text-xs text-muted-foreground">
          {String(title.length).padStart(2, '0')}/{maxTitleLength}
        </span>
      </div>
      <div className="flex min-h-0 flex-1 gap-2">
        <div className="flex min-h-0 min-w-0 flex-1 flex-col items-center gap-4 overflow-y-auto">
          {preview ? <ScreenSharePreview stream={preview} /> : null}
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
              analyserNode={micAnalyser}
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
        selectedDeviceId={deviceId}
        devices={devices}
        isActive={active}
        onApply={(settings) => {
          setSystemAudio(settings.systemAudio)
          setMicEnabled(settings.micEnabled)
          if (settings.selectedDeviceId !== deviceId) {
            setDeviceId(settings.selectedDeviceId)
            setPreferredInputDeviceId(settings.selectedDeviceId)
          }
        }}
      />
      <ScreenSaveDialog
        open={saveOpen}
        onOpenChange={closeSave}
        title={title}
        onTitleChange={(next) => {
          titleRef.current = next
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
