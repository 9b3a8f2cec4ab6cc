import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { PanelPicker, type PanelPickerProps } from './PanelPicker'

function picker(overrides: Partial<PanelPickerProps> = {}) {
  const props: PanelPickerProps = {
    activePanelIds: ['transcript'],
    availablePanels: [
      { id: 'video', label: 'Video' },
      { id: 'transcript', label: 'Transcript' },
      { id: 'bookmarks', label: 'Bookmarks' },
    ],
    hasSavedLayout: false,
    onTogglePanel: vi.fn(),
    onLoadSaved: vi.fn(),
    ...overrides,
  }
  render(<PanelPicker {...props} />)
  return props
}

describe('the panel picker', () => {
  it('shows one switch per panel in the given order, on for the open ones', () => {
    picker()
    const switches = screen.getAllByRole('switch')
    expect(switches.map((element) => element.getAttribute('aria-checked'))).toEqual(['false', 'true', 'false'])
    expect(screen.getByRole('switch', { name: 'Video' })).toBe(switches[0])
    expect(screen.getByRole('switch', { name: 'Bookmarks' })).toBe(switches[2])
    expect(screen.queryByRole('button', { name: 'Saved layout' })).toBeNull()
  })

  it('toggles a panel by its id, from the switch or its label', async () => {
    const props = picker()
    await userEvent.click(screen.getByRole('switch', { name: 'Transcript' }))
    await userEvent.click(screen.getByText('Bookmarks'))
    expect(props.onTogglePanel).toHaveBeenNthCalledWith(1, 'transcript')
    expect(props.onTogglePanel).toHaveBeenNthCalledWith(2, 'bookmarks')
  })

  it('offers the saved layout first when there is one', async () => {
    const props = picker({ hasSavedLayout: true })
    const saved = screen.getByRole('button', { name: 'Saved layout' })
    expect(
      saved.compareDocumentPosition(screen.getAllByRole('switch')[0]!) & Node.DOCUMENT_POSITION_FOLLOWING,
    ).toBeTruthy()
    await userEvent.click(saved)
    expect(props.onLoadSaved).toHaveBeenCalledOnce()
  })
})
