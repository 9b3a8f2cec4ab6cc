import { act, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from '../core/host/testing/fakeHostBridge'
import { progressEvent, progressPercent } from './updater'
import { UpdateNotice, updateCheckDelayMs } from './UpdateNotice'

let bridge: FakeHostBridge | null
let update: Record<string, unknown> | null
let downloads: ((raise: (payload: unknown) => void) => Promise<void>) | null

function installHost(label: string) {
  const host = installFakeHostBridge(label)
  const invoke = host.invoke.bind(host)
  host.invoke = async (command, args) => {
    if (command === 'plugin:updater|check') {
      host.calls.push({ command, args })
      return update
    }
    if (command === 'plugin:updater|download_and_install') {
      host.calls.push({ command, args })
      await downloads?.((payload) => host.raise(progressEvent, payload))
      return null
    }
    if (command === 'plugin:process|restart') {
      host.calls.push({ command, args })
      return null
    }
    return invoke(command, args)
  }
  bridge = host
}

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true })
  bridge = null
  update = { version: '0.2.0', currentVersion: '0.1.0', date: null, body: 'Faster start-up', rid: 7 }
  downloads = null
})

afterEach(() => {
  bridge?.uninstall()
  vi.useRealTimers()
  vi.restoreAllMocks()
})

async function mountAndWait() {
  render(<UpdateNotice />)
  await act(() => vi.advanceTimersByTimeAsync(updateCheckDelayMs))
}

const commands = () => bridge?.calls.map((call) => call.command) ?? []

describe('UpdateNotice', () => {
  it('offers the update five seconds after start in the main window', async () => {
    // Time moves only when the test moves it, so a busy machine cannot fire the check early.
    vi.useFakeTimers()
    installHost('main')
    render(<UpdateNotice />)
    await act(() => vi.advanceTimersByTimeAsync(updateCheckDelayMs - 1))
    expect(commands()).not.toContain('plugin:updater|check')
    await act(() => vi.advanceTimersByTimeAsync(1))
    await act(() => vi.advanceTimersByTimeAsync(0))
    expect(screen.getByText('Update available (v0.2.0)')).toBeInTheDocument()
    expect(screen.getByText('Faster start-up')).toBeInTheDocument()
  })

  it.each([
    ['without notes', { version: '0.2.0', body: null, rid: 1 }, 'Update available (v0.2.0)'],
    ['with an empty version', { version: '', body: null, rid: 1 }, 'Update available'],
  ])('an update %s shows the title row alone', async (_, offered, title) => {
    installHost('main')
    update = offered
    await mountAndWait()
    expect(await screen.findByText(title)).toBeInTheDocument()
    expect(screen.queryByText('Faster start-up')).toBeNull()
    expect(screen.getByRole('button', { name: 'Download & Restart' })).toBeInTheDocument()
  })

  it('a pop-out window never checks', async () => {
    installHost('panel-s1-notes')
    await mountAndWait()
    expect(commands()).not.toContain('plugin:updater|check')
    expect(screen.queryByText(/Update available/)).toBeNull()
  })

  it('in a browser the check fails with a console warning and nothing shows', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    await mountAndWait()
    await act(() => vi.advanceTimersByTimeAsync(0))
    expect(warn).toHaveBeenCalledWith('Update check failed:', expect.anything())
    expect(screen.queryByText(/Update available/)).toBeNull()
  })

  it('shows the download progress, installs and asks for a restart', async () => {
    installHost('main')
    let release: () => void = () => {}
    downloads = async (raise) => {
      raise({ event: 'Started', data: { contentLength: 1000 } })
      raise({ event: 'Progress', data: { chunkLength: 333 } })
      await new Promise<void>((resolve) => (release = resolve))
      raise({ event: 'Progress', data: { chunkLength: 667 } })
      raise({ event: 'Finished' })
    }
    await mountAndWait()
    await userEvent.click(await screen.findByRole('button', { name: 'Download & Restart' }))
    expect(screen.queryByRole('button', { name: 'Download & Restart' })).toBeNull()
    expect(await screen.findByText('33%')).toBeInTheDocument()
    act(() => release())
    expect(await screen.findByText('100%')).toBeInTheDocument()
    await vi.waitFor(() => expect(commands()).toContain('plugin:process|restart'))
    expect(bridge?.calls.find((call) => call.command === 'plugin:updater|download_and_install')?.args).toEqual({
      rid: 7,
    })
  })

  it('a download without a size shows an empty bar and no percentage', async () => {
    installHost('main')
    downloads = async (raise) => {
      raise({ event: 'Started', data: { contentLength: null } })
      raise({ event: 'Progress', data: { chunkLength: 500 } })
      await new Promise(() => {})
    }
    await mountAndWait()
    await userEvent.click(await screen.findByRole('button', { name: 'Download & Restart' }))
    expect(await screen.findByTestId('update-progress')).toHaveStyle({ width: '0%' })
    expect(screen.queryByText(/%$/)).toBeNull()
  })

  it('Dismiss hides the notice for good', async () => {
    installHost('main')
    await mountAndWait()
    await userEvent.click(await screen.findByRole('button', { name: 'Dismiss' }))
    expect(screen.queryByText(/Update available/)).toBeNull()
  })
})

describe('progressPercent', () => {
  it.each([
    [333, 1000, 33],
    [1000, 1000, 100],
    [5, 1000, 1],
    [500, null, null],
    [0, 0, null],
  ])('%i of %s is %s', (downloaded, total, percent) => {
    expect(progressPercent(downloaded, total)).toBe(percent)
  })
})
