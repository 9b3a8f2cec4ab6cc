import { render, screen } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from '../../core/host/testing/fakeHostBridge'
import type { PopoutController } from './usePopoutPanels'

let bridge: FakeHostBridge | null = null

afterEach(() => {
  bridge?.uninstall()
  bridge = null
})

async function loadTile(inHost: boolean) {
  if (inHost) bridge = installFakeHostBridge('main')
  vi.resetModules()
  return (await import('./popoutTile')).withPopout
}

function controller(poppedPanelIds: PopoutController['poppedPanelIds']) {
  return {
    poppedPanelIds,
    onPopOut: vi.fn(),
    onBringBack: vi.fn(),
    onFocusPopout: vi.fn(),
  } as unknown as PopoutController
}

const tile = { controls: <span>own controls</span>, content: <p>the words</p> }

describe('a tile’s pop-out side', () => {
  it('offers the pop-out in the desktop host only, and never for a panel that stays', async () => {
    const inHost = await loadTile(true)
    const popout = controller([])
    render(<>{inHost('transcript', 'Transcript', tile, popout).controls}</>)
    screen.getByRole('button', { name: 'Open Transcript in separate window' }).click()
    expect(popout.onPopOut).toHaveBeenCalledWith('transcript')
    expect(inHost('quiz', 'Quiz', tile, popout)).toBe(tile)
    expect(inHost('proNotes', 'Pro notes', { ...tile, closable: false }, popout)).toEqual({ ...tile, closable: false })
    bridge!.uninstall()
    bridge = null
    const inBrowser = await loadTile(false)
    expect(inBrowser('transcript', 'Transcript', tile, controller([]))).toBe(tile)
  })

  it('shows the placeholder for a panel that is out, its bring-back focused at once', async () => {
    const withPopout = await loadTile(true)
    const popout = controller(['transcript'])
    render(<>{withPopout('transcript', 'Transcript', tile, popout).content}</>)
    expect(screen.getByRole('status').textContent).toContain('Transcript is open in a separate window')
    expect(document.activeElement?.textContent).toBe('Bring back to this window')
    screen.getByRole('button', { name: 'Switch to the separate window' }).click()
    expect(popout.onFocusPopout).toHaveBeenCalledWith('transcript')
    screen.getByRole('button', { name: 'Bring back to this window' }).click()
    expect(popout.onBringBack).toHaveBeenCalledWith('transcript')
  })
})
