import { MicIcon, MicOffIcon, SettingsIcon, Volume2Icon, VolumeXIcon } from 'lucide-react'
import { useEffect, useId, useState, type FormEvent, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { FormDialog, Label, Switch } from '../../ui'
import type { AudioInputDevice } from '../devices/chooseInputDevice'
import { InputDeviceSelect } from './InputDeviceSelect'

export interface ScreenRecordingSettings {
  systemAudio: boolean
  micEnabled: boolean
  selectedDeviceId: string
}

export interface ScreenRecordingSettingsDialogProps extends ScreenRecordingSettings {
  open: boolean
  onOpenChange: (open: boolean) => void
  devices: readonly AudioInputDevice[]
  isActive: boolean
  onApply: (settings: ScreenRecordingSettings) => void
}

function SwitchRow({
  label,
  icon,
  checked,
  onChange,
  disabled,
}: {
  label: string
  icon: ReactNode
  checked: boolean
  onChange: (on: boolean) => void
  disabled: boolean
}) {
  const id = useId()
  return (
    <div className="flex items-center justify-between gap-3">
      <Label htmlFor={id} className="gap-2 text-sm">
        {icon}
        {label}
      </Label>
      <Switch id={id} aria-label={label} checked={checked} onCheckedChange={onChange} disabled={disabled} />
    </div>
  )
}

/** Whether a screen recording takes the system's audio and the microphone, and which microphone. */
export function ScreenRecordingSettingsDialog({
  open,
  onOpenChange,
  systemAudio,
  micEnabled,
  selectedDeviceId,
  devices,
  isActive,
  onApply,
}: ScreenRecordingSettingsDialogProps) {
  const { t } = useTranslation()
  const [copy, setCopy] = useState<ScreenRecordingSettings>({ systemAudio, micEnabled, selectedDeviceId })

  useEffect(() => {
    if (open) setCopy({ systemAudio, micEnabled, selectedDeviceId })
  }, [open, systemAudio, micEnabled, selectedDeviceId])

  const changed =
    copy.systemAudio !== systemAudio || copy.micEnabled !== micEnabled || copy.selectedDeviceId !== selectedDeviceId
  const apply = (event: FormEvent) => {
    event.preventDefault()
    if (!changed) return
    onApply(copy)
    onOpenChange(false)
  }
  const iconClass = 'size-4 text-muted-foreground'

  return (
    <FormDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={SettingsIcon}
      title={t('recording.recordingSettings')}
      description={t('recording.screenSettingsDescription')}
      submitLabel={t('common.apply')}
      cancelLabel={t('common.cancel')}
      submitDisabled={!changed}
      onSubmit={apply}
    >
      <SwitchRow
        label={t('session.systemAudio')}
        icon={
          copy.systemAudio ? (
            <Volume2Icon aria-hidden="true" className={iconClass} />
          ) : (
            <VolumeXIcon aria-hidden="true" className={iconClass} />
          )
        }
        checked={copy.systemAudio}
        onChange={(on) => setCopy((current) => ({ ...current, systemAudio: on }))}
        disabled={isActive}
      />
      <SwitchRow
        label={t('session.microphone')}
        icon={
          copy.micEnabled ? (
            <MicIcon aria-hidden="true" className={iconClass} />
          ) : (
            <MicOffIcon aria-hidden="true" className={iconClass} />
          )
        }
        checked={copy.micEnabled}
        onChange={(on) => setCopy((current) => ({ ...current, micEnabled: on }))}
        disabled={isActive}
      />
      {copy.micEnabled && devices.length > 0 && (
        <InputDeviceSelect
          devices={devices}
          value={copy.selectedDeviceId}
          onChange={(deviceId) => setCopy((current) => ({ ...current, selectedDeviceId: deviceId }))}
          disabled={isActive}
        />
      )}
    </FormDialog>
  )
}
