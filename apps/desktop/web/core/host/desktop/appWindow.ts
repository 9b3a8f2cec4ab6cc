import { z } from 'zod'
import { currentWindowLabel, invoke, listen } from '../commands'
import { noHostBridgeMessage } from '../hostBridge'

const flag = z.boolean()

/** The host window this page runs in. */
export class AppWindow {
  constructor(readonly label: string) {}

  async minimize(): Promise<void> {
    await invoke('plugin:window|minimize', { label: this.label })
  }

  async toggleMaximize(): Promise<void> {
    await invoke('plugin:window|toggle_maximize', { label: this.label })
  }

  async close(): Promise<void> {
    await invoke('plugin:window|close', { label: this.label })
  }

  async isDecorated(): Promise<boolean> {
    return flag.parse(await invoke('plugin:window|is_decorated', { label: this.label }))
  }

  async isMaximized(): Promise<boolean> {
    return flag.parse(await invoke('plugin:window|is_maximized', { label: this.label }))
  }

  onResized(callback: () => void): Promise<() => void> {
    return listen('window-resized', () => callback())
  }
}

export function currentAppWindow(): AppWindow {
  const label = currentWindowLabel()
  if (label === null) throw new Error(noHostBridgeMessage)
  return new AppWindow(label)
}
