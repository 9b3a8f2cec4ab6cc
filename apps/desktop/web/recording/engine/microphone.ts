import type { AudioInputDevice } from '../devices/chooseInputDevice'

/** The microphone with the browser's noise suppression, echo cancellation and gain control. */
export function openMicrophone(deviceId: string): Promise<MediaStream> {
  return navigator.mediaDevices.getUserMedia({
    audio: {
      ...(deviceId ? { deviceId: { exact: deviceId } } : {}),
      noiseSuppression: true,
      echoCancellation: true,
      autoGainControl: true,
    },
  })
}

/** Asks for the microphone once, lists the inputs, and gives back which device the request opened. */
export async function listMicrophones(): Promise<{
  devices: AudioInputDevice[]
  permissionDeviceId: string | undefined
}> {
  const permission = await navigator.mediaDevices.getUserMedia({ audio: true })
  try {
    const listed = await navigator.mediaDevices.enumerateDevices()
    const devices = listed
      .filter((device) => device.kind === 'audioinput')
      .map((device) => ({ deviceId: device.deviceId, label: device.label }))
    return { devices, permissionDeviceId: permission.getAudioTracks()[0]?.getSettings().deviceId }
  } finally {
    stopTracks(permission)
  }
}

export function stopTracks(stream: MediaStream | null | undefined): void {
  stream?.getTracks().forEach((track) => track.stop())
}
