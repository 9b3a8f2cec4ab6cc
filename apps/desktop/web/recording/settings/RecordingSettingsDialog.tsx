import { SettingsIcon } from 'lucide-react'
import { useEffect, useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass, FormDialog } from '../../ui'
import type { AudioInputDevice } from '../devices/chooseInputDevice'
import { InputDeviceSelect } from './InputDeviceSelect'

export interface RecordingSettingsDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  devices: readonly AudioInputDevice[]
  selectedDeviceId: string
  onDeviceChange: (deviceId: string) => void
  deviceChangeDisabled?: boolean
  toolbarDocked?: boolean
  /** Without it the control-bar choice is not offered. */
  onToolbarDockedChange?: (docked: boolean) => void
}

/** The microphone to record from and where the control bar sits. */
export function RecordingSettingsDialog({
  open,
  onOpenChange,
  devices,
  selectedDeviceId,
  onDeviceChange,
  deviceChangeDisabled = false,
  toolbarDocked = false,
  onToolbarDockedChange,
}: RecordingSettingsDialogProps) {
  const { t } = useTranslation()
  const [pendingDeviceId, setPendingDeviceId] = useState(selectedDeviceId)

  useEffect(() => {
    if (open) setPendingDeviceId(selectedDeviceId)
  }, [open, selectedDeviceId])

  const apply = (event: FormEvent) => {
    event.preventDefault()
    if (!deviceChangeDisabled && pendingDeviceId !== selectedDeviceId) onDeviceChange(pendingDeviceId)
    onOpenChange(false)
  }

  const placement = (docked: boolean, label: string) => {
    const chosen = toolbarDocked === docked
    return (
      <label
        className={cn(
          'flex flex-1 cursor-pointer items-center justify-center rounded-xl border p-3 text-sm font-medium has-focus-visible:ring-2 has-focus-visible:ring-ring/30',
          chosen ? 'border-primary bg-primary/10' : 'border-border hover:bg-muted',
        )}
      >
        <input
          type="radio"
          name="control-bar-position"
          className={cn('sr-only', focusRingClass)}
          checked={chosen}
          onChange={() => onToolbarDockedChange?.(docked)}
        />
        {label}
      </label>
    )
  }

  return (
    <FormDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={SettingsIcon}
      title={t('recording.recordingSettings')}
      description={t('recording.recordingSettingsDescription')}
      submitLabel={t('common.apply')}
      cancelLabel={t('common.cancel')}
      onSubmit={apply}
    >
      <InputDeviceSelect
        devices={devices}
        value={pendingDeviceId}
        onChange={setPendingDeviceId}
        disabled={deviceChangeDisabled}
        explainDisabled
      />
      {onToolbarDockedChange && (
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-2 text-xs font-medium">{t('recording.controlBar')}</legend>
          <div className="flex gap-2">
            {placement(false, t('recording.controlBarFloating'))}
            {placement(true, t('recording.controlBarDocked'))}
          </div>
          <p className="text-xs text-muted-foreground">{t('recording.controlBarDescription')}</p>
        </fieldset>
      )}
    </FormDialog>
  )
}
