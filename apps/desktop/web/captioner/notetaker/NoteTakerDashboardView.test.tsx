import { act, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import * as Y from 'yjs'
import type { NoteTakerAssignment } from '../../sessions'
import { renderWithProviders } from '../../test/render'
import { GuestCaptionView, type GuestCaptionViewProps } from '../guest/GuestCaptionView'
import { NoteTakerDashboardView, type NoteTakerDashboardViewProps } from './NoteTakerDashboardView'

HTMLCanvasElement.prototype.getContext = (() => null) as unknown as HTMLCanvasElement['getContext']

const assignments = (count: number): NoteTakerAssignment[] =>
  Array.from({ length: count }, (_, index) => ({
    id: `s${index}`,
    title: `Lecture ${index}`,
    orderId: `o${index}`,
    orderStatus: 'assigned',
    orderOptions: { turnaroundTime: 24 },
    uploads: [],
  }))

function dashboard(overrides: Partial<NoteTakerDashboardViewProps> = {}) {
  const props: NoteTakerDashboardViewProps = {
    sessions: assignments(41),
    loading: false,
    onOpenSession: vi.fn(),
    onJoinBySessionId: vi.fn(),
    liveSessions: [
      { id: 'live-1', title: 'Genetics', startTime: null, endTime: null, tz: null, status: null, qvSubmitted: false },
      { id: 'live-2', title: 'Ecology', startTime: null, endTime: null, tz: null, status: null, qvSubmitted: false },
    ],
    liveSessionsLoading: false,
    onOpenLiveSession: vi.fn(),
    pendingUploadSessionIds: new Set(['live-1']),
    onRetryUpload: vi.fn(() => Promise.reject(new Error('upload failed'))),
    ...overrides,
  }
  renderWithProviders(<NoteTakerDashboardView {...props} />)
  return props
}

describe('NoteTakerDashboardView', () => {
  it('pages the assigned sessions; a new page size goes back to page 1', async () => {
    const user = userEvent.setup()
    dashboard()
    expect(screen.getByText('Page 1 of 3')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(screen.getByText('Page 2 of 3')).toBeInTheDocument()
    await user.click(screen.getByRole('combobox', { name: 'Sessions per page' }))
    await user.click(await screen.findByRole('option', { name: '50' }))
    expect(screen.queryByText(/Page \d of/)).toBeNull()
    expect(screen.getByText('41 total')).toBeInTheDocument()
  })

  it('opens a session by its id, trimmed, and refuses text no session id can be', async () => {
    const user = userEvent.setup()
    const props = dashboard()
    const field = screen.getByRole('textbox', { name: 'Session UUID' })
    const open = screen.getByRole('button', { name: 'Open' })
    await user.type(field, '   ')
    expect(open).toBeDisabled()
    await user.clear(field)
    await user.type(field, '  1234  {Enter}')
    expect(props.onJoinBySessionId).toHaveBeenCalledWith('1234')
    expect(field).toHaveValue('')
    await user.type(field, '../notes:x{Enter}')
    expect(props.onJoinBySessionId).toHaveBeenCalledTimes(1)
    expect(screen.getByRole('alert')).toHaveTextContent('That is not a session ID')
  })

  it('offers the retry only where audio waits, and shows a failed retry as failed', async () => {
    const user = userEvent.setup()
    const props = dashboard()
    const first = document.querySelector('[data-live-session="live-1"]') as HTMLElement
    const second = document.querySelector('[data-live-session="live-2"]') as HTMLElement
    expect(within(second).queryByRole('button', { name: /Retry audio/ })).toBeNull()
    await user.click(within(first).getByRole('button', { name: 'Retry audio upload for Genetics' }))
    expect(props.onRetryUpload).toHaveBeenCalledWith('live-1')
    expect(props.onOpenLiveSession).not.toHaveBeenCalled()
    await waitFor(() =>
      expect(within(first).getByRole('button', { name: /Retry audio/ })).toHaveAttribute('data-retry-state', 'failed'),
    )
  })

  it('marks a copied guest link only once the clipboard took it', async () => {
    const user = userEvent.setup()
    // The clipboard user-event puts in place, refusing the first text.
    const writeText = vi
      .spyOn(navigator.clipboard, 'writeText')
      .mockRejectedValueOnce(new Error('refused'))
      .mockResolvedValue(undefined)
    dashboard()
    const row = document.querySelector('[data-live-session="live-2"]') as HTMLElement
    const copy = within(row).getByRole('button', { name: 'Copy guest link' })
    await user.click(copy)
    await waitFor(() => expect(writeText).toHaveBeenCalledWith(expect.stringMatching(/\/join\/live-2$/)))
    expect(copy.querySelector('.text-status-success')).toBeNull()
    await user.click(copy)
    await waitFor(() => expect(copy.querySelector('.text-status-success')).not.toBeNull())
  })

  it('says nothing matched a search', async () => {
    const user = userEvent.setup()
    dashboard()
    await user.type(screen.getByRole('searchbox', { name: 'Search assigned sessions' }), 'zebra')
    expect(screen.getByText('No results found.')).toBeInTheDocument()
    expect(screen.getByText("Nothing matched 'zebra'.")).toBeInTheDocument()
  })
})

describe('GuestCaptionView', () => {
  const offset = 50_000
  function guestView(overrides: Partial<GuestCaptionViewProps> = {}) {
    const ydoc = new Y.Doc()
    const chat = new Y.Doc()
    const props: GuestCaptionViewProps = {
      sessionId: 'live-1',
      ydoc,
      isConnected: true,
      unavailable: false,
      guest: { uuid: 'g1', name: 'Guest G1', rename: vi.fn(), clockOffsetMs: offset },
      chat,
      ...overrides,
    }
    renderWithProviders(<GuestCaptionView {...props} />)
    return { ydoc, chat }
  }
  const viewerLine = () => document.querySelector('[data-viewer-line]')?.textContent ?? null

  it('counts the captioner present by the server clock, and the guests in the room', () => {
    const { ydoc } = guestView()
    expect(viewerLine()).toBeNull()
    act(() => ydoc.getMap('guestRegistry').set('g1', { name: 'Guest G1', joinedAt: 1 }))
    expect(viewerLine()).toBe('1 guest viewing')
    act(() => ydoc.getMap('sessionMeta').set('captionerLastSeen', String(Date.now() + offset - 11_000)))
    expect(viewerLine()).toBe('1 captioner · 1 guest viewing')
    act(() => ydoc.getMap('sessionMeta').set('captionerLastSeen', String(Date.now() + offset - 12_500)))
    expect(viewerLine()).toBe('1 guest viewing')
  })

  it('closes the chat input once the booking has ended, and badges unread replies', async () => {
    const user = userEvent.setup()
    const { chat } = guestView({ endTime: new Date(Date.now() - 60_000).toISOString() })
    act(() => {
      for (let i = 0; i < 10; i += 1)
        chat
          .getArray('chat:g1')
          .push([{ id: `m${i}`, senderRole: 'captioner', senderName: 'Captioner', text: `Reply ${i}`, timestamp: i }])
    })
    expect(document.querySelector('[data-unread-badge]')).toHaveTextContent('9+')
    await user.click(screen.getByRole('button', { name: 'Open chat' }))
    expect(document.querySelector('[data-unread-badge]')).toBeNull()
    const panel = document.querySelector<HTMLElement>('[data-chat-panel="guest"]')
    expect(within(panel as HTMLElement).getByText('Session has ended')).toBeInTheDocument()
    expect(screen.queryByPlaceholderText('Type a message…')).toBeNull()
  })

  it.each([
    ['connected', { isConnected: true }, 'Connected', null],
    ['still connecting', { isConnected: false }, 'Connecting…', 'Connecting to the session…'],
    [
      'ended by the captioner, its room gone',
      { isConnected: false, unavailable: true, ended: true },
      'Session has ended',
      null,
    ],
    [
      'ended by the booking’s end, still connected',
      { isConnected: true, endTime: new Date(0).toISOString() },
      'Session has ended',
      null,
    ],
    [
      'taking no guests',
      { isConnected: false, unavailable: true },
      null,
      "This session isn't open to guests right now.",
    ],
  ])('says in its header where a session %s stands', (_name, state, status, notice) => {
    const { ended, ...props } = { ended: false, ...state }
    const { ydoc } = guestView(props)
    if (ended) act(() => ydoc.getMap('sessionMeta').set('sessionEnded', 'true'))
    expect(document.querySelector('[data-room-status]')?.textContent ?? null).toBe(status)
    for (const text of ['Connecting to the session…', "This session isn't open to guests right now."])
      expect(screen.queryByText(text) !== null).toBe(text === notice)
  })

  it('reads stored display choices defensively and writes the cleaned ones back', () => {
    localStorage.setItem('qv-captions-font-color', 'red')
    localStorage.setItem('qv-captions-font-bold', 'TRUE')
    localStorage.setItem('qv-captions-font-size', 'text-5xl')
    guestView()
    expect(localStorage.getItem('qv-captions-font-color')).toBe('default')
    expect(localStorage.getItem('qv-captions-font-bold')).toBe('false')
    expect(screen.getByRole('textbox', { name: 'Caption transcript' }).closest('.text-xl')).not.toBeNull()
  })

  it('tells a guest of a session that takes no guests', () => {
    guestView({ unavailable: true, isConnected: false })
    expect(screen.getByText("This session isn't open to guests right now.")).toBeInTheDocument()
    expect(screen.getByRole('heading', { name: 'Live captions' })).toBeInTheDocument()
  })
})
