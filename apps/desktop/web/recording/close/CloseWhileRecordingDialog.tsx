import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { currentWindowLabel } from '../../core/host'
import { createLogger } from '../../core/logger'
import { isDesktop } from '../../core/platform'
import { ConfirmDialog } from '../../ui'
import { holdCloseWhileRecording, stopRecordingsAndClose } from './closeWhileRecording'

const log = createLogger('CloseWhileRecording')

/** Asks before the desktop window closes on a live recording; either way nothing recorded is lost. */
export function CloseWhileRecordingDialog() {
  const { t } = useTranslation()
  const [asking, setAsking] = useState(false)
  const [closing, setClosing] = useState(false)
  const label = isDesktop ? currentWindowLabel() : null
  const letCloseGo = useRef<() => Promise<void>>(async () => {})

  useEffect(() => {
    if (label === null) return
    const release = holdCloseWhileRecording(() => setAsking(true))
    letCloseGo.current = release
    return () => void release()
  }, [label])

  if (label === null) return null
  return (
    <ConfirmDialog
      open={asking}
      onOpenChange={(open) => {
        if (!open && !closing) setAsking(false)
      }}
      title={t('recording.closeWhileRecordingTitle')}
      description={t('recording.closeWhileRecordingDescription')}
      confirmLabel={t('recording.closeWhileRecordingConfirm')}
      cancelLabel={t('recording.leaveWhileRecordingCancel')}
      confirmVariant="destructive"
      loading={closing}
      onConfirm={() => {
        setClosing(true)
        stopRecordingsAndClose(label, letCloseGo.current).catch((error: unknown) => {
          log.warn('Failed to close the window', error)
          setClosing(false)
          setAsking(false)
        })
      }}
    />
  )
}
