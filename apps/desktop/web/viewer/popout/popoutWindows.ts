// The pop-out windows: made, found, focused and closed through the host by their labels.
// Outside the desktop host every function here does nothing.
import { z } from 'zod'
import { currentWindowLabel, invoke, listen } from '../../core/host'
import { createLogger } from '../../core/logger'
import { isDesktop } from '../../core/platform'
import type { PanelId } from '../../core/records'

const windowLog = createLogger('PopoutWindow')
const busLog = createLogger('PopoutBus')

export const mainWindowLabel = 'main'
export const popoutLabelPrefix = 'panel-'
export const popoutWindowSize = { width: 520, height: 720, minWidth: 360, minHeight: 320 } as const
/** The host raises this in a window whose close was asked for while the page listens for it. */
export const closeRequestedEvent = 'window-close-requested'

const labels = z.array(z.string())

export function getCurrentWindowLabel(): string | null {
  if (!isDesktop) return null
  try {
    return currentWindowLabel()
  } catch (error) {
    busLog.warn('Failed to read current window label', error)
    return null
  }
}

export function popoutWindowLabel(sessionId: string, panelId: PanelId): string {
  return `${popoutLabelPrefix}${sessionId}-${panelId}`
}

async function windowExists(label: string): Promise<boolean> {
  return labels.parse(await invoke('plugin:window|get_all_windows')).includes(label)
}

export async function openPopoutWindow(options: { sessionId: string; panelId: PanelId; title: string }): Promise<void> {
  if (!isDesktop) return
  const label = popoutWindowLabel(options.sessionId, options.panelId)
  if (await windowExists(label)) {
    try {
      await invoke('plugin:window|set_focus', { label })
    } catch (error) {
      windowLog.warn(`Failed to focus existing pop-out ${label}`, error)
    }
    return
  }
  try {
    // The host answers once the window exists, or with the reason it could not make it.
    await invoke('plugin:webview|create_webview_window', {
      options: {
        label,
        url: `/popout/${encodeURIComponent(options.sessionId)}/${options.panelId}`,
        title: options.title,
        ...popoutWindowSize,
        resizable: true,
        dragDropEnabled: false,
        zoomHotkeysEnabled: true,
      },
    })
  } catch (error) {
    // Two opens of one label at once: the second finds the first one's window.
    if (await windowExists(label).catch(() => false)) return
    windowLog.warn(`Failed to create pop-out window ${label}`, error)
    throw new Error(
      `Failed to create pop-out window ${label}: ${error instanceof Error ? error.message : String(error)}`,
    )
  }
}

async function onExistingWindow(label: string, command: string, failure: string): Promise<void> {
  if (!isDesktop) return
  try {
    if (!(await windowExists(label))) return
    await invoke(`plugin:window|${command}`, { label })
  } catch (error) {
    windowLog.warn(failure, error)
  }
}

export function focusPopoutWindow(sessionId: string, panelId: PanelId): Promise<void> {
  const label = popoutWindowLabel(sessionId, panelId)
  return onExistingWindow(label, 'set_focus', `Failed to focus pop-out ${label}`)
}

/** A close request: the pop-out's page says `closed` before its window goes. */
export function closePopoutWindow(sessionId: string, panelId: PanelId): Promise<void> {
  const label = popoutWindowLabel(sessionId, panelId)
  return onExistingWindow(label, 'close', `Failed to close pop-out ${label}`)
}

export function focusMainWindow(): Promise<void> {
  return onExistingWindow(mainWindowLabel, 'set_focus', 'Failed to focus main window')
}

export async function closeAllPopoutWindows(): Promise<void> {
  if (!isDesktop) return
  try {
    const popouts = labels
      .parse(await invoke('plugin:window|get_all_windows'))
      .filter((label) => label.startsWith(popoutLabelPrefix))
    await Promise.allSettled(popouts.map((label) => invoke('plugin:window|close', { label })))
  } catch (error) {
    windowLog.warn('Failed to close pop-out windows', error)
  }
}

export const doNothing = (): void => {}

/** Ends a host subscription; the host's unlisten may fail now or later, both end in `onFailure`. */
export function stopListening(stop: () => unknown, onFailure: (error: unknown) => void): void {
  try {
    void Promise.resolve(stop()).catch(onFailure)
  } catch (error) {
    onFailure(error)
  }
}

/**
 * Runs `handler` when this window is asked to close, then destroys the window, also when
 * the handler failed. Resolves with the function that stops listening.
 */
export async function onCurrentWindowCloseRequested(handler: () => Promise<void>): Promise<() => void> {
  if (!isDesktop) return doNothing
  const label = getCurrentWindowLabel()
  if (label === null) return doNothing
  try {
    const stop = await listen(closeRequestedEvent, () => {
      void handler()
        .catch((error: unknown) => windowLog.warn('Close handler failed', error))
        .finally(
          () =>
            void invoke('plugin:window|destroy', { label }).catch((error: unknown) =>
              windowLog.warn('Failed to destroy window', error),
            ),
        )
    })
    return () =>
      stopListening(stop, (error) => windowLog.warn('Failed to unlisten close handler (window likely reloaded)', error))
  } catch (error) {
    windowLog.warn('Failed to register current-window close handler', error)
    return doNothing
  }
}
