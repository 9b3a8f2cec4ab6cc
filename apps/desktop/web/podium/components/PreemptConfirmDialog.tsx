import { TriangleAlertIcon } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { ConfirmDialog, Input } from '../../ui'
import { formatElapsedSince } from '../lib/elapsedSince'
import { preemptNeedsName, preemptTextMatches } from '../lib/preemptMatch'

export interface PreemptConfirmDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  podiumName: string | null
  recordingStartedAt: string | null
  loading: boolean
  onConfirm: () => void
}

const inputId = 'preempt-confirm-input'

/** Taking over a podium another user records on; a named podium's name must be typed first. */
export function PreemptConfirmDialog(props: PreemptConfirmDialogProps) {
  const { open, podiumName, loading } = props
  const { t } = useTranslation()
  const [typed, setTyped] = useState('')
  const inputRef = useRef<HTMLInputElement>(null)
  const needsName = preemptNeedsName(podiumName)

  useEffect(() => {
    if (!open) return
    setTyped('')
    const frame = requestAnimationFrame(() => inputRef.current?.focus())
    return () => cancelAnimationFrame(frame)
  }, [open])

  const elapsed = formatElapsedSince(props.recordingStartedAt)
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={props.onOpenChange}
      icon={TriangleAlertIcon}
      title={t('podium.confirmations.preemptTitle')}
      description={t('podium.confirmations.preemptDescription', {
        name: podiumName ?? t('podium.confirmations.preemptThisDevice'),
      })}
      confirmLabel={t('podium.confirmations.preemptConfirm')}
      confirmVariant="destructive"
      confirmDisabled={!preemptTextMatches(podiumName, typed)}
      loading={loading}
      onConfirm={props.onConfirm}
    >
      {(elapsed || needsName) && (
        <div className="flex flex-col gap-3">
          {elapsed && (
            <p className="text-sm text-status-warning-foreground">
              {t('podium.cameraList.status.recording')} · {t('podium.cameraList.recordingSince', { duration: elapsed })}
            </p>
          )}
          {needsName && (
            <div className="flex flex-col gap-2">
              <label htmlFor={inputId} className="text-sm">
                {t('podium.confirmations.preemptTypePrompt')} <strong>{podiumName}</strong>
              </label>
              <Input
                ref={inputRef}
                id={inputId}
                autoComplete="off"
                disabled={loading}
                value={typed}
                onChange={(event) => setTyped(event.target.value)}
              />
            </div>
          )}
        </div>
      )}
    </ConfirmDialog>
  )
}
