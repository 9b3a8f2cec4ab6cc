import { act, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { createRef } from 'react'
import type { Podium } from '../../core/records'
import { renderWithProviders } from '../../test/render'
import type { PodiumActiveSession } from '../api/podiumApi'
import { ActivePodiumSessionBanner } from './ActivePodiumSessionBanner'
import { InstructorStopwatch, type InstructorStopwatchHandle } from './InstructorStopwatch'
import { PodiumControlsBar } from './PodiumControlsBar'
import { PodiumList } from './PodiumList'
import { PreemptConfirmDialog } from './PreemptConfirmDialog'
import { podiumRecord } from '../testing/podiumRecord'

const minutes = (count: number) => count * 60_000

describe('InstructorStopwatch', () => {
  beforeEach(() => vi.useFakeTimers({ now: Date.parse('2026-12-14T09:00:00Z') }))
  afterEach(() => vi.useRealTimers())

  const mount = (maxSeconds = 10_800) => {
    const ref = createRef<InstructorStopwatchHandle>()
    const onMax = vi.fn()
    renderWithProviders(<InstructorStopwatch ref={ref} maxSeconds={maxSeconds} onMaxTimeReached={onMax} />)
    const shown = () => screen.getByTestId('instructor-stopwatch-display').textContent
    const said = () => screen.getByRole('status').textContent
    const advance = (ms: number) => act(() => void vi.advanceTimersByTime(ms))
    return { ref, onMax, shown, said, advance, handle: () => ref.current! }
  }

  it('keeps its time across a stop and a start, and reset returns it to 0:00', () => {
    const { handle, shown, advance } = mount()
    act(() => handle().start())
    advance(3_000)
    act(() => handle().stop())
    expect(handle().isRunning()).toBe(false)
    advance(10_000)
    expect(shown()).toBe('0:03')
    act(() => handle().start())
    advance(4_250)
    expect(shown()).toBe('0:07')
    act(() => handle().reset())
    expect(shown()).toBe('0:00')
    expect(handle().isRunning()).toBe(false)
  })

  it('restored, running, at 125 minutes shows 02:05:00 and announces nothing until minute 126', () => {
    const { handle, shown, said, advance } = mount()
    act(() => handle().restore(minutes(125), true))
    expect(shown()).toBe('02:05:00')
    advance(59_000)
    expect(shown()).toBe('02:05:59')
    expect(said()).toBe('')
    advance(1_000)
    expect(said()).toBe('126 minutes elapsed')
  })

  it('announces the first minute in the singular', () => {
    const { handle, said, advance } = mount()
    act(() => handle().start())
    advance(60_000)
    expect(said()).toBe('1 minute elapsed')
  })

  it('warns at 02:55:00 and calls the limit once, at 03:00:00, with the elapsed time', () => {
    const { handle, said, onMax, advance } = mount()
    act(() => handle().restore(minutes(174) + 59_000, true))
    advance(1_000)
    expect(said()).toBe('Five minutes remaining before the session ends automatically.')
    advance(minutes(5) - 1_000)
    expect(onMax).not.toHaveBeenCalled()
    advance(1_000)
    expect(onMax).toHaveBeenCalledTimes(1)
    expect(onMax.mock.calls[0]?.[0]).toBeGreaterThanOrEqual(10_800_000)
    advance(10_000)
    expect(onMax).toHaveBeenCalledTimes(1)
  })

  it('restored not running stays put, and a start past the limit calls it within a quarter second', () => {
    const { handle, shown, onMax, advance } = mount()
    act(() => handle().restore(minutes(190), false))
    advance(5_000)
    expect(shown()).toBe('03:10:00')
    expect(onMax).not.toHaveBeenCalled()
    act(() => handle().start())
    advance(250)
    expect(onMax).toHaveBeenCalledTimes(1)
  })
})

describe('PodiumControlsBar', () => {
  const bar = (props: Partial<Parameters<typeof PodiumControlsBar>[0]>) => {
    const onTogglePause = vi.fn()
    renderWithProviders(
      <PodiumControlsBar
        hasRecording
        isRecording={false}
        busy={false}
        maxTimeReached={false}
        maxSeconds={10_800}
        stopwatchRef={createRef()}
        onTogglePause={onTogglePause}
        onDelete={() => {}}
        onMaxTimeReached={() => {}}
        {...props}
      />,
    )
    return onTogglePause
  }

  it.each([
    ['recording', { isRecording: true }, 'Pause recording'],
    ['paused', {}, 'Resume recording'],
    [
      'paused at the limit',
      { maxTimeReached: true },
      'Time limit reached, so this recording cannot be resumed. End the session to save it.',
    ],
  ])('%s: the first button names the next step and can be pressed', async (_, props, label) => {
    const onTogglePause = bar(props)
    await userEvent.click(screen.getByRole('button', { name: label }))
    expect(onTogglePause).toHaveBeenCalledTimes(1)
  })

  it('marks the blocked resume as unavailable, and a busy bar disables its buttons', () => {
    bar({ maxTimeReached: true, busy: true })
    const resume = screen.getByRole('button', { name: /^Time limit reached/ })
    expect(resume).toHaveAttribute('aria-disabled', 'true')
    expect(resume).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Delete recording' })).toBeDisabled()
  })

  it('shows only the clock without a recording', () => {
    bar({ hasRecording: false })
    expect(screen.queryAllByRole('button')).toHaveLength(0)
    expect(screen.getByRole('timer')).toHaveTextContent('0:00')
  })
})

describe('PreemptConfirmDialog', () => {
  const dialog = (podiumName: string | null, loading = false) => {
    const onConfirm = vi.fn()
    renderWithProviders(
      <PreemptConfirmDialog
        open
        onOpenChange={() => {}}
        podiumName={podiumName}
        recordingStartedAt={new Date(Date.now() - minutes(5)).toISOString()}
        loading={loading}
        onConfirm={onConfirm}
      />,
    )
    return { onConfirm, confirm: () => screen.getByRole('button', { name: 'Stop & take over' }) }
  }

  it('for Room 101 confirms once "room 101" is typed with blanks around it', async () => {
    const { onConfirm, confirm } = dialog('Room 101')
    expect(screen.getByText('Room 101 is currently recording.', { exact: false })).toBeInTheDocument()
    expect(screen.getByText('Recording · Started 5 min ago')).toBeInTheDocument()
    expect(confirm()).toBeDisabled()
    const field = screen.getByLabelText('Type the Podium name to confirm: Room 101')
    await userEvent.type(field, '  room 10')
    expect(confirm()).toBeDisabled()
    await userEvent.type(field, '1 ')
    await userEvent.click(confirm())
    expect(onConfirm).toHaveBeenCalledTimes(1)
  })

  it('for a podium without a name says "This Podium" and can confirm at once', () => {
    const { confirm } = dialog(null)
    expect(screen.getByText('This Podium is currently recording.', { exact: false })).toBeInTheDocument()
    expect(screen.queryByRole('textbox')).toBeNull()
    expect(confirm()).toBeEnabled()
  })

  it('while loading keeps its field and its confirmation disabled', () => {
    dialog('Room 101', true)
    expect(screen.getByRole('textbox')).toBeDisabled()
    expect(screen.getByRole('button', { name: /Stop & take over/ })).toBeDisabled()
  })
})

describe('ActivePodiumSessionBanner', () => {
  beforeEach(() => vi.useFakeTimers({ now: Date.parse('2026-12-14T09:00:00Z') }))
  afterEach(() => vi.useRealTimers())

  const session: PodiumActiveSession = {
    sessionId: 's-1',
    title: null,
    status: 'paused',
    startedAt: '2026-12-14T08:59:40Z',
    podium: { id: 'p-1', name: null, hardwareId: null },
  }

  it('shows a paused session of an unnamed podium, its elapsed label advancing every 30 seconds', () => {
    renderWithProviders(<ActivePodiumSessionBanner session={session} onView={() => {}} onStop={() => {}} />)
    const banner = screen.getByRole('status')
    expect(banner).toHaveTextContent('You have a Podium recording active')
    expect(banner).toHaveTextContent('Podium · Paused · Started <1 min ago')
    act(() => void vi.advanceTimersByTime(30_000))
    expect(banner).toHaveTextContent('Podium · Paused · Started <1 min ago')
    act(() => void vi.advanceTimersByTime(30_000))
    expect(banner).toHaveTextContent('Podium · Paused · Started 1 min ago')
  })

  it('leaves out the elapsed label without a start, and offers stop and view', () => {
    const onStop = vi.fn()
    const onView = vi.fn()
    renderWithProviders(
      <ActivePodiumSessionBanner
        session={{ ...session, status: 'recording', startedAt: null, podium: { id: 'p', name: 'Lab B' } }}
        onView={onView}
        onStop={onStop}
      />,
    )
    expect(screen.getByRole('status')).toHaveTextContent(/Lab B · RecordingStop recording/)
    act(() => screen.getByRole('button', { name: 'Stop recording' }).click())
    act(() => screen.getByRole('button', { name: 'View session' }).click())
    expect([onStop.mock.calls.length, onView.mock.calls.length]).toEqual([1, 1])
  })
})

describe('PodiumList', () => {
  const podium = (id: string, fields: Partial<Podium> = {}) => podiumRecord({ id, name: null, ...fields })

  it.each([
    [true, 'Loading devices...'],
    [false, 'No Podium devices found.'],
  ])('without podiums, loading %s, says "%s"', (loading, text) => {
    renderWithProviders(<PodiumList podiums={[]} loading={loading} selectedPodiumId={null} onSelect={() => {}} />)
    expect(screen.getByText(text)).toBeInTheDocument()
  })

  it('shows each row with its status, badge and start, and chooses by click, Enter or Space', async () => {
    const onSelect = vi.fn()
    const podiums = [
      podium('p-1', {
        name: 'Room 101',
        status: 'recording',
        isOnline: false,
        recordingStartedAt: new Date(Date.now() - minutes(3)).toISOString(),
        activeSession: { sessionId: 's', title: null, isMine: true, startedAt: null },
      }),
      podium('p-2', { microphonePermission: 'denied' }),
      podium('p-3', { name: 'Lab B', isOnline: false }),
    ]
    renderWithProviders(<PodiumList podiums={podiums} loading={false} selectedPodiumId="p-2" onSelect={onSelect} />)
    const group = screen.getByRole('radiogroup', { name: 'Available Podium devices' })
    const rows = within(group).getAllByRole('radio')
    expect(rows.map((row) => row.textContent)).toEqual([
      'Room 101Your sessionRecordingStarted 3 min ago',
      'p-2Needs attention',
      'Lab BOffline',
    ])
    expect(rows.map((row) => row.getAttribute('aria-checked'))).toEqual(['false', 'true', 'false'])
    await userEvent.click(rows[2]!)
    rows[0]!.focus()
    await userEvent.keyboard('{Enter}')
    await userEvent.keyboard(' ')
    expect(onSelect.mock.calls.map(([chosen]) => (chosen as Podium).id)).toEqual(['p-3', 'p-1', 'p-1'])
  })
})
