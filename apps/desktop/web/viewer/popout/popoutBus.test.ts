import { afterEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from '../../core/host/testing/fakeHostBridge'

type Bus = typeof import('./popoutBus')
type Records = typeof import('../../core/records')

let bridge: FakeHostBridge | null = null

// A fresh copy of the bus reads the platform anew: inside the host once a bridge is installed.
async function load(label: string | null): Promise<{ bus: Bus; records: Records; warn: ReturnType<typeof vi.spyOn> }> {
  if (label !== null) bridge = installFakeHostBridge(label)
  vi.resetModules()
  const { setLogThreshold } = await import('../../core/logger')
  setLogThreshold('warn')
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
  return { bus: await import('./popoutBus'), records: await import('../../core/records'), warn }
}

/** The messages the loggers wrote as warnings. */
const warnings = (warn: { mock: { calls: unknown[][] } }) => warn.mock.calls.map((call) => String(call[2]))

const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

afterEach(() => {
  bridge?.uninstall()
  bridge = null
  vi.restoreAllMocks()
})

describe('pop-out labels', () => {
  it.each([
    ['panel-s1-transcript', { sessionId: 's1', panelId: 'transcript' }],
    [
      'panel-3f2a9c1e-7b4d-4e2a-9c1e-7b4d4e2a9c1e-proNotes',
      { sessionId: '3f2a9c1e-7b4d-4e2a-9c1e-7b4d4e2a9c1e', panelId: 'proNotes' },
    ],
    ['panel-a-b-notes', { sessionId: 'a-b', panelId: 'notes' }],
    ['panel-s1-quiz', null],
    ['panel--notes', null],
    ['panel-notes', null],
    ['main', null],
    ['Panel-s1-notes', null],
  ])('%s names %j', async (label, named) => {
    const { bus } = await load(null)
    expect(bus.parsePopoutLabel(label)).toEqual(named)
  })

  it('takes a sender only with a stamped label of a pop-out of the payload’s session', async () => {
    const { bus } = await load(null)
    const session = 'a1-b2-c3'
    expect(bus.isPopoutSender({ sessionId: session, sourceLabel: `panel-${session}-bookmarks` })).toBe(true)
    expect(bus.isPopoutSender({ sessionId: session })).toBe(false)
    expect(bus.isPopoutSender({ sessionId: session, sourceLabel: 'main' })).toBe(false)
    // The label names session "a1-b2" with a panel that is none: read from the end, it is no pop-out of "a1-b2-c3".
    expect(bus.isPopoutSender({ sessionId: session, sourceLabel: 'panel-a1-b2-c3' })).toBe(false)
    expect(bus.isPopoutSender({ sessionId: session, sourceLabel: 'panel-a1-b2-transcript' })).toBe(false)
  })
})

describe('the bus in an ordinary browser', () => {
  it('sends nothing and listens to nothing', async () => {
    const { bus, records } = await load(null)
    await expect(bus.busBroadcast('qv:popout-hello', {})).resolves.toBeUndefined()
    await expect(bus.busSendToMain('qv:seek-request', { sessionId: 's', timeMs: 1 })).resolves.toBeUndefined()
    const stop = await bus.busListen('qv:seek-request', records.SeekRequestPayload, () => {})
    expect(stop()).toBeUndefined()
  })
})

describe('the bus in the desktop host', () => {
  it('stamps the main window’s own label on an addressed event and leaves broadcasts as they are', async () => {
    const { bus } = await load('main')
    await bus.busEmitTo('panel-s-notes', 'qv:notes-insert', {
      sessionId: 's',
      html: '<p>x</p>',
      insertId: 'i',
      sourceLabel: 'forged',
    })
    await bus.busBroadcast('qv:popout-hello', {})
    expect(bridge!.emitted).toEqual([
      {
        event: 'qv:notes-insert',
        target: 'panel-s-notes',
        payload: { sessionId: 's', html: '<p>x</p>', insertId: 'i', sourceLabel: 'main' },
      },
      { event: 'qv:popout-hello', target: '*', payload: {} },
    ])
  })

  it('sends a pop-out’s events through the host’s relay, and a refusal ends as a warning', async () => {
    const { bus, warn } = await load('panel-s-bookmarks')
    await bus.busSendToMain('qv:add-bookmark', { sessionId: 's' })
    expect(bridge!.emitted).toEqual([
      { event: 'qv:add-bookmark', target: 'main', payload: { sessionId: 's', sourceLabel: 'panel-s-bookmarks' } },
    ])
    bridge!.failures.set('popout_emit', "popout_emit rejected: 'qv:x' is not an allowed pop-out mutation")
    await bus.busSendToMain('qv:x', { sessionId: 's' })
    expect(warnings(warn)).toContain('Failed to send qv:x to main via popout_emit')
  })

  it('hands over only what the schema names, and drops a malformed payload with its issue', async () => {
    const { bus, records, warn } = await load('main')
    const got: unknown[] = []
    bus.subscribeSessionPopoutEvent('qv:seek-request', records.SeekRequestPayload, 's', (payload) => got.push(payload))
    await settle()
    bridge!.raise('qv:seek-request', { sessionId: 's', timeMs: '12', sourceLabel: 'panel-s-transcript' })
    bridge!.raise('qv:seek-request', { sessionId: 's', timeMs: 12, sourceLabel: 'panel-s-transcript', extra: true })
    expect(got).toEqual([{ sessionId: 's', timeMs: 12, sourceLabel: 'panel-s-transcript' }])
    expect(warnings(warn)).toEqual([expect.stringMatching(/^Dropped malformed qv:seek-request payload: timeMs: /)])
  })

  it('ignores a pop-out event without a stamped label, from main, or forged for another session', async () => {
    const { bus, records } = await load('main')
    const session = 'a1-b2'
    const got: number[] = []
    bus.subscribeSessionPopoutEvent('qv:seek-request', records.SeekRequestPayload, session, (payload) =>
      got.push(payload.timeMs),
    )
    await settle()
    bridge!.raise('qv:seek-request', { sessionId: session, timeMs: 1 })
    bridge!.raise('qv:seek-request', { sessionId: session, timeMs: 2, sourceLabel: 'main' })
    // A pop-out of session "other" claims to speak for this one.
    bridge!.raise('qv:seek-request', { sessionId: session, timeMs: 3, sourceLabel: 'panel-other-transcript' })
    bridge!.raise('qv:seek-request', { sessionId: 'other', timeMs: 4, sourceLabel: 'panel-other-transcript' })
    bridge!.raise('qv:seek-request', { sessionId: session, timeMs: 5, sourceLabel: `panel-${session}-transcript` })
    expect(got).toEqual([5])
  })

  it('cancels a subscription that was still being made', async () => {
    const { bus, records } = await load('main')
    const got: unknown[] = []
    const stop = bus.subscribeSessionPopoutEvent('qv:add-bookmark', records.AddBookmarkPayload, 's', (payload) =>
      got.push(payload),
    )
    stop()
    await settle()
    bridge!.raise('qv:add-bookmark', { sessionId: 's', sourceLabel: 'panel-s-bookmarks' })
    expect(got).toEqual([])
    expect(bridge!.calls.some((call) => call.command === 'plugin:event|unlisten')).toBe(true)
  })
})
