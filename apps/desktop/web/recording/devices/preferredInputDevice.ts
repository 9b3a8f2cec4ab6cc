import { createLogger } from '../../core/logger'

const log = createLogger('preferredInputDevice')

export const preferredInputDeviceKey = 'qv-preferred-input-device-id'

export function getPreferredInputDeviceId(): string | null {
  try {
    return localStorage.getItem(preferredInputDeviceKey)
  } catch {
    log.warn('localStorage unavailable')
    return null
  }
}

export function setPreferredInputDeviceId(deviceId: string): void {
  try {
    localStorage.setItem(preferredInputDeviceKey, deviceId)
  } catch {
    log.warn('localStorage unavailable')
  }
}
