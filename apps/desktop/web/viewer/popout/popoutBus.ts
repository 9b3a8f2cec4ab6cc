// The pop-out bus: events between the main window and its pop-outs, each payload checked
// by its schema on receipt. The main window emits; a pop-out sends through the host's
// relay, which stamps the pop-out's own label as `sourceLabel`.
import type { z } from 'zod'
import { emit, emitTo, invoke, listen } from '../../core/host'
import { createLogger } from '../../core/logger'
import { isDesktop } from '../../core/platform'
import { PanelId } from '../../core/records'
import { doNothing, getCurrentWindowLabel, popoutLabelPrefix, stopListening } from './popoutWindows'

const log = createLogger('PopoutBus')

export async function busBroadcast(event: string, payload: object): Promise<void> {
  if (!isDesktop) return
  try {
    await emit(event, payload)
  } catch (error) {
    log.warn(`Failed to broadcast ${event}`, error)
  }
}

export async function busEmitTo(label: string, event: string, payload: object): Promise<void> {
  if (!isDesktop) return
  const own = getCurrentWindowLabel()
  const stamped = own !== null && !Array.isArray(payload) ? { ...payload, sourceLabel: own } : payload
  try {
    await emitTo(label, event, stamped)
  } catch (error) {
    log.warn(`Failed to emit ${event} to ${label}`, error)
  }
}

export async function busSendToMain(event: string, payload: object): Promise<void> {
  if (!isDesktop) return
  try {
    await invoke('popout_emit', { event, payload })
  } catch (error) {
    log.warn(`Failed to send ${event} to main via popout_emit`, error)
  }
}

export function formatSchemaIssues(error: unknown): string {
  const issues = (error as { issues?: { path: PropertyKey[]; message: string }[] } | null)?.issues
  if (!issues || issues.length === 0) return String(error)
  return issues
    .slice(0, 5)
    .map((issue) => `${issue.path.map(String).join('.')}: ${issue.message}`)
    .join('; ')
}

export async function busListen<S extends z.ZodType>(
  event: string,
  schema: S,
  handler: (payload: z.infer<S>) => void,
): Promise<() => void> {
  if (!isDesktop) return doNothing
  try {
    const stop = await listen(event, (delivery) => {
      const checked = schema.safeParse(delivery.payload)
      if (!checked.success) {
        log.warn(`Dropped malformed ${event} payload: ${formatSchemaIssues(checked.error)}`)
        return
      }
      handler(checked.data)
    })
    return () => stopListening(stop, (error) => log.warn(`Failed to unlisten ${event} (window likely reloaded)`, error))
  } catch (error) {
    log.warn(`Failed to subscribe to ${event}`, error)
    return doNothing
  }
}

/**
 * The session and panel a pop-out label names. Session ids hold hyphens, so the panel is
 * what follows the last one.
 */
export function parsePopoutLabel(label: string): { sessionId: string; panelId: PanelId } | null {
  if (!label.startsWith(popoutLabelPrefix)) return null
  const rest = label.slice(popoutLabelPrefix.length)
  const cut = rest.lastIndexOf('-')
  if (cut <= 0) return null
  const panel = PanelId.safeParse(rest.slice(cut + 1))
  return panel.success ? { sessionId: rest.slice(0, cut), panelId: panel.data } : null
}

interface FromPopout {
  sessionId: string
  sourceLabel?: string | undefined
}

/**
 * A pop-out's event counts only with the label the host stamped on it, and only when that
 * label is a pop-out of the session the payload names.
 */
export function isPopoutSender(payload: FromPopout): boolean {
  if (payload.sourceLabel === undefined) return false
  return parsePopoutLabel(payload.sourceLabel)?.sessionId === payload.sessionId
}

/** Subscribes now and hands back an unsubscribe at once, which also cancels a subscription still being made. */
export function subscribeNow(subscribe: () => Promise<() => void>): () => void {
  let stop: (() => void) | null = null
  let cancelled = false
  void subscribe().then((made) => {
    if (cancelled) made()
    else stop = made
  })
  return () => {
    cancelled = true
    stop?.()
    stop = null
  }
}

/** Events of one session, as a window receives them. */
export function subscribeSessionEvent<S extends z.ZodType<{ sessionId: string }>>(
  event: string,
  schema: S,
  sessionId: string,
  handler: (payload: z.infer<S>) => void,
): () => void {
  return subscribeNow(() =>
    busListen(event, schema, (payload) => {
      if (payload.sessionId === sessionId) handler(payload)
    }),
  )
}

/** Pop-out events of one session from a verified sender, as the main window receives them. */
export function subscribeSessionPopoutEvent<S extends z.ZodType<FromPopout>>(
  event: string,
  schema: S,
  sessionId: string,
  handler: (payload: z.infer<S>) => void,
): () => void {
  return subscribeSessionEvent(event, schema, sessionId, (payload) => {
    if (isPopoutSender(payload)) handler(payload)
  })
}
