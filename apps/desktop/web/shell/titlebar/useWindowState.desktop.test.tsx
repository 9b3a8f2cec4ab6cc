import { act, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { WindowControlButtons } from './WindowControlButtons'
import { maximizedRecheckDelayMs, useWindowState } from './useWindowState'

// The bridge must be in place before the platform module decides it runs in the host.
const bridge = await vi.hoisted(async () => {
  const { installFakeHostBridge } = await import('../../core/host/testing/fakeHostBridge')
  return installFakeHostBridge()
})

afterAll(() => bridge.uninstall())

function Controls() {
  const { showWindowControls, isMaximized } = useWindowState()
  if (!showWindowControls) return <p>framed</p>
  return (
    <WindowControlButtons
      isMaximized={isMaximized}
      onMinimize={() => {}}
      onToggleMaximize={() => {}}
      onClose={() => {}}
    />
  )
}

const questions = () => bridge.calls.filter((call) => call.command === 'plugin:window|is_maximized').length

describe('the window buttons inside the desktop host', () => {
  beforeEach(() => {
    bridge.calls.length = 0
    bridge.maximized = false
    bridge.decorated = false
  })

  it('show for a window without native decorations, and not for one with them', async () => {
    const { unmount } = render(<Controls />)
    expect(await screen.findByRole('button', { name: 'Minimize' })).toBeInTheDocument()
    unmount()
    bridge.decorated = true
    render(<Controls />)
    expect(await screen.findByText('framed')).toBeInTheDocument()
  })

  it('turn Maximize into Restore once the resizing has settled, asking the host once per burst', async () => {
    render(<Controls />)
    await screen.findByRole('button', { name: 'Maximize' })
    const before = questions()
    // Only the page's own timers are held back; the host's answers still arrive.
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    try {
      bridge.maximized = true
      act(() => {
        for (let i = 0; i < 5; i++) bridge.raise('window-resized', { width: 1900 + i, height: 1000 })
      })
      await act(() => vi.advanceTimersByTimeAsync(maximizedRecheckDelayMs - 1))
      expect(questions()).toBe(before)
      await act(() => vi.advanceTimersByTimeAsync(1))
      expect(questions()).toBe(before + 1)
    } finally {
      vi.useRealTimers()
    }
    expect(await screen.findByRole('button', { name: 'Restore' })).toBeInTheDocument()
  })

  it('show Maximize when the host cannot say', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    bridge.failures.set('plugin:window|is_maximized', 'no window')
    bridge.maximized = true
    render(<Controls />)
    expect(await screen.findByRole('button', { name: 'Maximize' })).toBeInTheDocument()
    bridge.failures.clear()
    vi.restoreAllMocks()
  })

  it('end the resize subscription at unmount', async () => {
    const user = userEvent.setup()
    const { unmount } = render(<Controls />)
    await user.hover(await screen.findByRole('button', { name: 'Minimize' }))
    unmount()
    await vi.waitFor(() => expect(bridge.calls.some((call) => call.command === 'plugin:event|unlisten')).toBe(true))
  })
})
