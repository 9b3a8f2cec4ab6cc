import { InfoIcon } from 'lucide-react'
import { useId } from 'react'
import { useTranslation } from 'react-i18next'
import type { AudioInputDevice } from '../devices/chooseInputDevice'
import {
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../ui'

/** A device's name in the list: its label, or "Microphone" and the start of its id. */
export function inputDeviceName(device: AudioInputDevice): string {
  return device.label || `Microphone ${device.deviceId.slice(0, 8)}`
}

export interface InputDeviceSelectProps {
  devices: readonly AudioInputDevice[]
  value: string
  onChange: (deviceId: string) => void
  disabled?: boolean
  /** Shows why the choice is disabled beside the label. */
  explainDisabled?: boolean
}

/** The "Input device" field of the recording settings. */
export function InputDeviceSelect({
  devices,
  value,
  onChange,
  disabled = false,
  explainDisabled = false,
}: InputDeviceSelectProps) {
  const { t } = useTranslation()
  const id = useId()
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center gap-1.5">
        <Label htmlFor={id}>{t('recording.inputDevice')}</Label>
        {disabled && explainDisabled && (
          <Tooltip delayDuration={200}>
            <TooltipTrigger asChild>
              <button
                type="button"
                aria-label={t('recording.whyDisabled')}
                className="rounded-full text-muted-foreground hover:text-foreground"
              >
                <InfoIcon aria-hidden="true" className="size-3.5" />
              </button>
            </TooltipTrigger>
            <TooltipContent>{t('recording.deviceLocked')}</TooltipContent>
          </Tooltip>
        )}
      </div>
      <Select value={value} onValueChange={onChange} disabled={disabled}>
        <SelectTrigger id={id} aria-label={t('recording.inputDevice')}>
          <SelectValue placeholder={t('recording.noMicrophone')} />
        </SelectTrigger>
        <SelectContent>
          {devices
            .filter((device) => device.deviceId !== '')
            .map((device) => (
              <SelectItem key={device.deviceId} value={device.deviceId}>
                {inputDeviceName(device)}
              </SelectItem>
            ))}
        </SelectContent>
      </Select>
    </div>
  )
}
