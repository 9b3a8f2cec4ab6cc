import { useBlocker, useNavigate } from '@tanstack/react-router'
import { useCallback, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { invoke } from '../../core/host'
import { createLogger } from '../../core/logger'
import { isDesktop } from '../../core/platform'
import { cacheRecordingChunk, forgetRecordingInProgress } from '../../uploads'
import { ScreenRecordingView } from './ScreenRecordingView'
import type { ScreenRecordingViewProps } from './screenRecordingProps'
import { dropScreenRecordingCache, saveScreenRecording, screenRecordingRecoveryId } from './screenRecordingOutcome'
import { createSystemAudioBridge } from './systemAudioBridge'

const log = createLogger('ScreenRecordPage')

/** The page of `/screen-record`: the system-audio bridge, the chunk cache, the leave guard, save and discard. */
export function ScreenRecordPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const [recoveryId, setRecoveryId] = useState(() => screenRecordingRecoveryId())
  const cached = useRef(false)
  const done = useRef(false)
  const [active, setActive] = useState(false)
  const bridge = useMemo(() => createSystemAudioBridge((message, error) => log.warn(message, error)), [])

  const blocker = useBlocker({
    shouldBlockFn: () => active && !done.current,
    withResolver: true,
    enableBeforeUnload: false,
  })

  // The view has stopped its recorder and every chunk is cached: a recording left mid-way,
  // or whose save failed, is listed on the recovery page.
  const onRecorderReleased = useCallback(() => {
    if (cached.current) forgetRecordingInProgress(recoveryId)
  }, [recoveryId])

  const onRecordingChunkAvailable = useCallback(
    (chunkIndex: number, chunk: Blob, mimeType: string, title: string) => {
      cached.current = true
      return cacheRecordingChunk({ kind: 'screen', recoveryId, chunkIndex, chunk, mimeType, title })
    },
    [recoveryId],
  )

  const onFinish: ScreenRecordingViewProps['onFinish'] = useCallback(
    async (title, recording, durationMs, onProgress, extras) => {
      let saved: Awaited<ReturnType<typeof saveScreenRecording>>
      try {
        saved = await saveScreenRecording({
          recoveryId,
          title,
          blob: recording,
          durationMs,
          onProgress,
          bookmarkTimestamps: extras.bookmarkTimestamps,
        })
      } catch (error) {
        log.warn('Failed to save screen recording', error)
        toast.error(t('toast.recordingSaveFailed'))
        // The recording waits on the recovery page under its id; the next one made here gets its own.
        forgetRecordingInProgress(recoveryId)
        cached.current = false
        setRecoveryId(screenRecordingRecoveryId())
        return
      }
      // The session exists either way; a part that failed is named, not reported as saved.
      if (saved.bookmarksSaved) toast.success(t('toast.recordingSaved'))
      else toast.error(t('toast.recordingBookmarksFailed'))
      done.current = true
      void navigate({ to: '/dashboard' })
    },
    [navigate, recoveryId, t],
  )

  const onDiscard = useCallback(() => {
    bridge.stop()
    if (cached.current) void dropScreenRecordingCache(recoveryId)
    toast(t('toast.recordingDiscarded'))
    done.current = true
    void navigate({ to: '/dashboard' })
  }, [bridge, navigate, recoveryId, t])

  return (
    <ScreenRecordingView
      onFinish={onFinish}
      onDiscard={onDiscard}
      // Only the host has the bridge; a browser records the share's own audio.
      onStartSystemAudio={isDesktop ? bridge.start : undefined}
      onStopSystemAudio={bridge.stop}
      onActiveChange={setActive}
      leaveConfirmOpen={blocker.status === 'blocked'}
      onLeaveConfirm={() => blocker.proceed?.()}
      onLeaveCancel={() => blocker.reset?.()}
      checkSystemAudioPermission={() => invoke<boolean>('system_audio_permission_granted')}
      onOpenSystemAudioSettings={() => void invoke('open_screen_recording_settings').catch(() => {})}
      onRecordingChunkAvailable={onRecordingChunkAvailable}
      onRecorderReleased={onRecorderReleased}
    />
  )
}
