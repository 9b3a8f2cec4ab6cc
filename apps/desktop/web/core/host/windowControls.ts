import { createLogger } from '../logger'
import { isDesktop } from '../platform'
import { noHostBridgeMessage } from './hostBridge'
import { lazyModule } from './lazyModule'
import type { AppWindow } from './desktop/appWindow'

const log = createLogger('WindowControls')
const loadWindowInterface = lazyModule(() => import('./desktop/appWindow'))

export async function getCurrentAppWindow(): Promise<AppWindow> {
  if (!isDesktop) throw new Error(noHostBridgeMessage)
  const windowInterface = await loadWindowInterface()
  return windowInterface.currentAppWindow()
}

async function onCurrentWindow<T>(
  outsideHost: T,
  failure: string,
  action: (window: AppWindow) => Promise<T>,
): Promise<T> {
  if (!isDesktop) return outsideHost
  try {
    return await action(await getCurrentAppWindow())
  } catch (error) {
    log.warn(failure, error)
    return outsideHost
  }
}

export function minimizeWindow(): Promise<void> {
  return onCurrentWindow(undefined, 'Failed to minimize window', (w) => w.minimize())
}

export function toggleMaximizeWindow(): Promise<void> {
  return onCurrentWindow(undefined, 'Failed to toggle maximize window', (w) => w.toggleMaximize())
}

export function closeWindow(): Promise<void> {
  return onCurrentWindow(undefined, 'Failed to close window', (w) => w.close())
}

export function isWindowDecorated(): Promise<boolean> {
  return onCurrentWindow(true, 'Failed to read window decoration state', (w) => w.isDecorated())
}

export function isWindowMaximized(): Promise<boolean> {
  return onCurrentWindow(false, 'Failed to read window maximized state', (w) => w.isMaximized())
}

const doNothing = (): void => {}

export function onWindowResized(callback: () => void): Promise<() => void> {
  return onCurrentWindow(doNothing, 'Failed to subscribe to window resize', (w) => w.onResized(callback))
}
