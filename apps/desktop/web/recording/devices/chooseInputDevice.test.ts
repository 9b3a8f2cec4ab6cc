import { chooseInputDevice, type AudioInputDevice } from './chooseInputDevice'

const usb: AudioInputDevice = { deviceId: 'usb-1', label: 'USB microphone' }
const builtIn: AudioInputDevice = { deviceId: 'mic-2', label: 'Built-in (Default)' }
const idDefault: AudioInputDevice = { deviceId: 'default', label: '' }

describe('choosing the microphone at mount', () => {
  it.each([
    ['the preferred device while attached', [usb, builtIn], 'usb-1', 'mic-2', 'usb-1'],
    ['a preferred device no longer attached is ignored', [usb, builtIn], 'gone', undefined, 'mic-2'],
    ['a label saying default', [usb, builtIn], null, 'usb-1', 'mic-2'],
    ['an id saying default', [usb, idDefault], null, 'usb-1', 'default'],
    ['the device the permission request opened', [usb], null, 'usb-1', 'usb-1'],
    ['else the system default', [usb], null, undefined, ''],
  ])('%s', (_case, devices, preferred, permission, chosen) => {
    expect(chooseInputDevice(devices, preferred, permission)).toBe(chosen)
  })
})
