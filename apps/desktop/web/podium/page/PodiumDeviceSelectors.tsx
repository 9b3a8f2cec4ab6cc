import { useId } from 'react'
import { useTranslation } from 'react-i18next'
import type { Podium, PodiumDevice } from '../../core/records'
import { Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui'

export interface PodiumDeviceSelectorsProps {
  podium: Podium | undefined
  selectedCameraDeviceId: string | null
  selectedMicrophoneDeviceId: string | null
  disabled: boolean
  onCameraChange: (deviceId: string) => void
  onMicrophoneChange: (deviceId: string) => void
}

interface DeviceSelectProps {
  label: string
  placeholder: string
  emptyText: string
  devices: PodiumDevice[]
  value: string | null
  disabled: boolean
  onChange: (deviceId: string) => void
}

function DeviceSelect({ label, placeholder, emptyText, devices, value, disabled, onChange }: DeviceSelectProps) {
  const id = useId()
  return (
    <div className="flex min-w-0 flex-1 flex-col gap-2">
      <Label htmlFor={id}>{label}</Label>
      <Select value={value ?? ''} onValueChange={onChange} disabled={disabled || devices.length === 0}>
        <SelectTrigger id={id} aria-label={label} className="w-full">
          <SelectValue placeholder={devices.length === 0 ? emptyText : placeholder} />
        </SelectTrigger>
        <SelectContent>
          {devices.map((device) => (
            <SelectItem key={device.id} value={device.id}>
              {device.name}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  )
}

/** The podium's active camera and microphone. */
export function PodiumDeviceSelectors(props: PodiumDeviceSelectorsProps) {
  const { t } = useTranslation()
  return (
    <div className="flex flex-col gap-3 sm:flex-row">
      <DeviceSelect
        label={t('podium.devices.cameraLabel')}
        placeholder={t('podium.devices.cameraPlaceholder')}
        emptyText={t('podium.devices.cameraEmpty')}
        devices={props.podium?.cameras ?? []}
        value={props.selectedCameraDeviceId}
        disabled={props.disabled}
        onChange={props.onCameraChange}
      />
      <DeviceSelect
        label={t('podium.devices.microphoneLabel')}
        placeholder={t('podium.devices.microphonePlaceholder')}
        emptyText={t('podium.devices.microphoneEmpty')}
        devices={props.podium?.microphones ?? []}
        value={props.selectedMicrophoneDeviceId}
        disabled={props.disabled}
        onChange={props.onMicrophoneChange}
      />
    </div>
  )
}
