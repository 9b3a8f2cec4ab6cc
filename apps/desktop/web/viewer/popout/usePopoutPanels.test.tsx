import { act, renderHook } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from '../../core/host/testing/fakeHostBridge'

type Hook = typeof import('./usePopoutPanels')
type Stores = typeof import('../../core/stores')
type Sync = typeof import('./usePopoutSync')

let bridge: FakeHostBridge

async function load() {
  bridge = installFakeHostBridge('main')
  vi.resetModules()
  const hook: Hook = await import('./usePopoutPanels')
  const stores: Stores = await import('../../core/stores')
  const sync: Sync = await import('./usePopoutSync')
  const lifecycle = await import('./lifecycle')
  return { ...hook, ...sync, stores, lifecycle }
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)))
const session = '9c1e-7b4d'
const label = (panel: string) => `panel-${session}-${panel}`
const lifecycle = (panel: string, state: string, sourceLabel = label(panel), windowLabel = label(panel)) => ({
  sessionId: session,
  panelId: panel,
  windowLabel,
  state,
  sourceLabel,
})

afterEach(async () => {
  const { stopListeningForClosedPopouts } = await import('./lifecycle')
  await stopListeningForClosedPopouts()
  bridge.uninstall()
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('usePopoutPanels', () => {
  it('says hello once its lifecycle listener is in place, and learns from ready and closed which panels are out', async () => {
    const { usePopoutPanels } = await load()
    const { result } = renderHook(() => usePopoutPanels(session, 'Cells'))
    await settle()
    const listenAt = bridge.calls.findIndex(
      (call) => call.command === 'plugin:event|listen' && call.args?.event === 'qv:popout-lifecycle',
    )
    const helloAt = bridge.calls.findIndex(
      (call) => call.command === 'plugin:event|emit' && call.args?.event === 'qv:popout-hello',
    )
    expect(listenAt).toBeGreaterThanOrEqual(0)
    expect(helloAt).toBeGreaterThan(listenAt)

    act(() => bridge.raise('qv:popout-lifecycle', lifecycle('transcript', 'ready')))
    act(() => bridge.raise('qv:popout-lifecycle', lifecycle('bookmarks', 'ready')))
    expect(result.current.poppedPanelIds).toEqual(['transcript', 'bookmarks'])
    act(() => bridge.raise('qv:popout-lifecycle', lifecycle('transcript', 'closed')))
    expect(result.current.poppedPanelIds).toEqual(['bookmarks'])
  })

  it('takes no lifecycle word from a window about another window, or about another session', async () => {
    const { usePopoutPanels } = await load()
    const { result } = renderHook(() => usePopoutPanels(session, 'Cells'))
    await settle()
    // The bookmarks pop-out reports the notes window as open.
    act(() => bridge.raise('qv:popout-lifecycle', lifecycle('notes', 'ready', label('bookmarks'))))
    act(() => bridge.raise('qv:popout-lifecycle', lifecycle('notes', 'ready', label('notes'), label('bookmarks'))))
    act(() => bridge.raise('qv:popout-lifecycle', { ...lifecycle('notes', 'ready'), sourceLabel: undefined }))
    act(() =>
      bridge.raise('qv:popout-lifecycle', lifecycle('notes', 'ready', 'panel-other-notes', 'panel-other-notes')),
    )
    expect(result.current.poppedPanelIds).toEqual([])
  })

  it('clears a panel closed while no session page showed, so the page comes back without its placeholder', async () => {
    const { usePopoutPanels, stores } = await load()
    const first = renderHook(() => usePopoutPanels(session, 'Cells'))
    await settle()
    act(() => bridge.raise('qv:popout-lifecycle', lifecycle('video', 'ready')))
    expect(first.result.current.poppedPanelIds).toEqual(['video'])
    first.unmount()
    act(() => bridge.raise('qv:popout-lifecycle', lifecycle('video', 'closed')))
    expect(stores.usePoppedPanelStore.getState().poppedForSession(session)).toEqual([])
    const again = renderHook(() => usePopoutPanels(session, 'Cells'))
    expect(again.result.current.poppedPanelIds).toEqual([])
  })

  it('opens a window of 520 × 720 at the panel’s route, focuses one that exists, and restores the panel when opening fails', async () => {
    const { usePopoutPanels } = await load()
    const { result } = renderHook(() => usePopoutPanels(session, 'Cells'))
    await settle()
    act(() => result.current.onPopOut('transcript'))
    expect(result.current.poppedPanelIds).toEqual(['transcript'])
    await settle()
    const created = bridge.calls.filter((call) => call.command === 'plugin:webview|create_webview_window')
    expect(created).toHaveLength(1)
    expect(created[0]?.args?.options).toMatchObject({
      label: label('transcript'),
      url: `/popout/${session}/transcript`,
      title: 'Transcript \u2014 Cells',
      width: 520,
      height: 720,
      minWidth: 360,
      minHeight: 320,
      dragDropEnabled: false,
    })
    act(() => result.current.onPopOut('transcript'))
    await settle()
    expect(bridge.calls.filter((call) => call.command === 'plugin:webview|create_webview_window')).toHaveLength(1)
    expect(
      bridge.calls.some(
        (call) => call.command === 'plugin:window|set_focus' && call.args?.label === label('transcript'),
      ),
    ).toBe(true)

    bridge.failures.set('plugin:webview|create_webview_window', 'cannot open the display')
    act(() => result.current.onPopOut('notes'))
    expect(result.current.poppedPanelIds).toEqual(['transcript', 'notes'])
    await settle()
    expect(result.current.poppedPanelIds).toEqual(['transcript'])
    act(() => result.current.onPopOut('quiz'))
    expect(result.current.poppedPanelIds).toEqual(['transcript'])
  })

  it('counts a notes insert only once the notes window acknowledged it', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    const { usePopoutPanels, notesInsertAckTimeoutMs } = await load()
    const { result } = renderHook(() => usePopoutPanels(session, 'Cells'))
    await act(async () => vi.advanceTimersByTimeAsync(0))
    let applied: boolean | null = null
    void result.current.broadcastNotesInsert('<p>x</p>').then((value) => (applied = value))
    await act(async () => vi.advanceTimersByTimeAsync(0))
    const sent = bridge.emitted.find((entry) => entry.event === 'qv:notes-insert')
    expect(sent?.target).toBe(label('notes'))
    const insertId = (sent?.payload as { insertId: string }).insertId
    // Another pop-out cannot acknowledge for the notes window.
    act(() => bridge.raise('qv:notes-insert-ack', { sessionId: session, insertId, sourceLabel: label('bookmarks') }))
    await act(async () => vi.advanceTimersByTimeAsync(0))
    expect(applied).toBeNull()
    act(() => bridge.raise('qv:notes-insert-ack', { sessionId: session, insertId, sourceLabel: label('notes') }))
    await act(async () => vi.advanceTimersByTimeAsync(0))
    expect(applied).toBe(true)

    let unanswered: boolean | null = null
    void result.current.broadcastNotesInsert('<p>y</p>').then((value) => (unanswered = value))
    await act(async () => vi.advanceTimersByTimeAsync(notesInsertAckTimeoutMs))
    expect(unanswered).toBe(false)
  })
})

describe('the viewer’s side of the bus', () => {
  const bookmark = {
    id: 'b1',
    timestamp: 1000,
    wordIndex: null,
    colour: 'red' as const,
    updatedAt: '2026-01-01T00:00:00Z',
  }

  it('carries out what a pop-out asks for, and only for bookmarks in its own list', async () => {
    const { usePopoutPanels, usePopoutSync } = await load()
    const onDelete = vi.fn()
    const onUpdateColour = vi.fn()
    const handleSeek = vi.fn()
    const insertIntoNotes = vi.fn(async () => true)
    renderHook(() => {
      const popout = usePopoutPanels(session, 'Cells')
      return usePopoutSync(popout, {
        playback: { isPlaying: false, subscribeTime: () => () => {}, getCurrentTimeMs: () => 2500, handleSeek },
        durationMs: 9000,
        bookmarks: { items: [bookmark], onDelete, onUpdateColour },
        onAddBookmark: () => {},
        transcriptConfig: { names: {}, colours: {}, showSpeakers: true, showTimestamps: false },
        insertIntoNotes,
      })
    })
    await settle()
    const from = label('bookmarks')
    act(() => bridge.raise('qv:bookmark-remove', { sessionId: session, bookmarkId: 'not-mine', sourceLabel: from }))
    act(() =>
      bridge.raise('qv:bookmark-colour', {
        sessionId: session,
        bookmarkId: 'not-mine',
        colour: 'blue',
        sourceLabel: from,
      }),
    )
    act(() => bridge.raise('qv:bookmark-remove', { sessionId: session, bookmarkId: 'b1', sourceLabel: from }))
    act(() =>
      bridge.raise('qv:bookmark-colour', { sessionId: session, bookmarkId: 'b1', colour: 'blue', sourceLabel: from }),
    )
    expect(onDelete.mock.calls).toEqual([['b1']])
    expect(onUpdateColour.mock.calls).toEqual([['b1', 'blue']])

    // Text for the notes arrives as text and goes in as one escaped paragraph.
    act(() =>
      bridge.raise('qv:add-to-notes-request', {
        sessionId: session,
        text: '<img src=x onerror=alert(1)>',
        sourceLabel: from,
      }),
    )
    expect(insertIntoNotes).toHaveBeenCalledWith('<p>&lt;img src=x onerror=alert(1)&gt;</p>')

    act(() => bridge.raise('qv:seek-request', { sessionId: session, timeMs: 4200, sourceLabel: label('transcript') }))
    act(() =>
      bridge.raise('qv:seek-request', { sessionId: session, timeMs: 1, sourceLabel: 'panel-elsewhere-transcript' }),
    )
    expect(handleSeek.mock.calls).toEqual([[4200]])

    // A ready pop-out gets the playback state, the bookmarks and the transcript settings, in that order.
    bridge.emitted.length = 0
    act(() => bridge.raise('qv:popout-lifecycle', lifecycle('transcript', 'ready')))
    await settle()
    expect(bridge.emitted.slice(0, 3).map((entry) => [entry.event, entry.payload])).toEqual([
      ['qv:playback-state', { sessionId: session, currentTimeMs: 2500, isPlaying: false, durationMs: 9000 }],
      ['qv:bookmarks', { sessionId: session, bookmarks: [bookmark] }],
      [
        'qv:transcript-config',
        { sessionId: session, names: {}, colours: {}, showSpeakers: true, showTimestamps: false },
      ],
    ])
  })
})
