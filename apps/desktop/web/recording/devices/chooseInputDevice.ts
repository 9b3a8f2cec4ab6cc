export interface AudioInputDevice {
  deviceId: string
  label: string
}

/**
 * The microphone to open at mount: the preferred one while it is attached, else the first
 * whose id or label says "default", else the one the permission request opened, else ""
 * (the system default).
 */
export function chooseInputDevice(
  devices: readonly AudioInputDevice[],
  preferredDeviceId: string | null,
  permissionDeviceId: string | undefined,
): string {
  if (preferredDeviceId && devices.some((device) => device.deviceId === preferredDeviceId)) return preferredDeviceId
  const named = devices.find(
    (device) => device.deviceId.toLowerCase().includes('default') || device.label.toLowerCase().includes('default'),
  )
  if (named) return named.deviceId
  return permissionDeviceId ?? ''
}
