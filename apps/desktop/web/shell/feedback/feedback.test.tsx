import { act, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { toast } from 'sonner'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { getRecordingHandoff, type HandoffRecorder } from '../../recording'
import { AppToaster } from './AppToaster'
import { OfflineBanner, reconnectedBannerMs } from './OfflineBanner'
import { RecordingIndicator } from './RecordingIndicator'
import { toggleBackgroundRecording } from './toggleBackgroundRecording'

describe('OfflineBanner', () => {
  let online = true
  const setOnline = (value: boolean) =>
    act(() => {
      online = value
      window.dispatchEvent(new Event(value ? 'online' : 'offline'))
    })
  const offlineText = "You're offline. Some features may not be available until you reconnect."
  const backText = "You're back online!"

  beforeEach(() => {
    online = true
    vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => online)
    vi.useFakeTimers()
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.restoreAllMocks()
  })

  it('starts online with nothing, and starts offline with the warning', () => {
    const { unmount } = render(<OfflineBanner />)
    expect(screen.queryByText(offlineText)).toBeNull()
    unmount()
    online = false
    render(<OfflineBanner />)
    expect(screen.getByRole('alert')).toHaveTextContent(offlineText)
  })

  it('closed while offline, it still says so when the connection is back, for three seconds', () => {
    render(<OfflineBanner />)
    setOnline(false)
    act(() => screen.getByRole('button', { name: 'Close' }).click())
    expect(screen.queryByText(offlineText)).toBeNull()
    setOnline(true)
    expect(screen.getByRole('status')).toHaveTextContent(backText)
    act(() => vi.advanceTimersByTime(reconnectedBannerMs - 1))
    expect(screen.getByText(backText)).toBeInTheDocument()
    act(() => vi.advanceTimersByTime(1))
    expect(screen.queryByText(backText)).toBeNull()
  })

  it('dropping again within three seconds brings the warning back at once, and it stays', () => {
    render(<OfflineBanner />)
    setOnline(false)
    setOnline(true)
    act(() => vi.advanceTimersByTime(1000))
    setOnline(false)
    expect(screen.queryByText(backText)).toBeNull()
    expect(screen.getByRole('alert')).toHaveTextContent(offlineText)
    act(() => vi.advanceTimersByTime(reconnectedBannerMs * 2))
    expect(screen.getByRole('alert')).toHaveTextContent(offlineText)
  })
})

describe('RecordingIndicator', () => {
  const props = { elapsedSeconds: 3725, onNavigateToRecording: vi.fn(), onTogglePause: vi.fn() }

  it('shows an untitled recording with its long duration and offers pause while recording', async () => {
    render(<RecordingIndicator {...props} recordingState="recording" title="" />)
    expect(screen.getByText('Untitled recording')).toBeInTheDocument()
    expect(screen.getByText('01:02:05')).toBeInTheDocument()
    const pause = screen.getByRole('button', { name: 'Pause recording' })
    expect(pause).toHaveAttribute('aria-pressed', 'false')
    await userEvent.click(pause)
    expect(props.onTogglePause).toHaveBeenCalledTimes(1)
    await userEvent.click(screen.getByRole('button', { name: 'Go to recording' }))
    expect(props.onNavigateToRecording).toHaveBeenCalledTimes(1)
  })

  it('offers resume while paused', () => {
    render(<RecordingIndicator {...props} recordingState="paused" title="Lecture 4" />)
    expect(screen.getByText('Lecture 4')).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Resume recording' })).toHaveAttribute('aria-pressed', 'true')
  })
})

describe('toggleBackgroundRecording', () => {
  afterEach(() => {
    getRecordingHandoff().mediaRecorder = null
  })

  function recorder(state: RecordingState) {
    const fake = {
      state,
      pause: vi.fn(() => {
        if (fake.state !== 'recording') throw new DOMException('not recording', 'InvalidStateError')
        fake.state = 'paused'
      }),
      resume: vi.fn(() => {
        if (fake.state === 'inactive') throw new DOMException('inactive', 'InvalidStateError')
        fake.state = 'recording'
      }),
    }
    getRecordingHandoff().mediaRecorder = fake as unknown as HandoffRecorder
    return fake
  }

  it('without a recorder reports paused', () => {
    expect(toggleBackgroundRecording()).toBe('paused')
  })

  it.each<[RecordingState, 'paused' | 'recording', RecordingState]>([
    ['recording', 'paused', 'paused'],
    ['paused', 'recording', 'recording'],
    ['inactive', 'paused', 'inactive'],
  ])('a %s recorder: reports %s and is left %s', (state, reported, after) => {
    const fake = recorder(state)
    expect(toggleBackgroundRecording()).toBe(reported)
    expect(fake.state).toBe(after)
  })
})

describe('AppToaster', () => {
  it('shows a server text as text, never as markup', async () => {
    render(<AppToaster />)
    act(() => void toast.error('<img src=x onerror="window.__pwned=1"> failed'))
    expect(await screen.findByText('<img src=x onerror="window.__pwned=1"> failed')).toBeInTheDocument()
    expect(document.querySelector('img')).toBeNull()
  })
})
