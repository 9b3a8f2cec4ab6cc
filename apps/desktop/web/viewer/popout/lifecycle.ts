import { popoutEvents, PopoutLifecyclePayload, type PanelId } from '../../core/records'
import { usePoppedPanelStore } from '../../core/stores'
import { busListen, isPopoutSender, parsePopoutLabel } from './popoutBus'

/**
 * A lifecycle event counts only when the stamped sender is the very window the payload
 * speaks for: one pop-out cannot report another as open or closed.
 */
export function acceptedLifecycle(payload: PopoutLifecyclePayload): { sessionId: string; panelId: PanelId } | null {
  if (!isPopoutSender(payload) || payload.windowLabel !== payload.sourceLabel) return null
  const named = parsePopoutLabel(payload.windowLabel)
  return named && named.panelId === payload.panelId ? named : null
}

let closedListener: Promise<() => void> | null = null

/**
 * The main window hears every pop-out's `closed` for as long as it runs, so a pop-out closed
 * while no session page showed leaves no placeholder behind when the page comes back.
 */
export function listenForClosedPopouts(): void {
  closedListener ??= busListen(popoutEvents.lifecycle, PopoutLifecyclePayload, (payload) => {
    const named = payload.state === 'closed' ? acceptedLifecycle(payload) : null
    if (named) usePoppedPanelStore.getState().markRestored(named.sessionId, named.panelId)
  })
}

/** For tests: forget the window-wide listener. */
export async function stopListeningForClosedPopouts(): Promise<void> {
  const pending = closedListener
  closedListener = null
  if (pending) (await pending)()
}
