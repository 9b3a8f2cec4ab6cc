import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { CaptionOverlayOptions } from './CaptionOverlayOptions'

describe('the caption options', () => {
  it('show the current choices pressed and report each change', async () => {
    const props = { onToggle: vi.fn(), onFontSizeChange: vi.fn(), onPositionChange: vi.fn() }
    render(
      <CaptionOverlayOptions showCaptionOverlay={false} captionFontSize="large" captionPosition="top" {...props} />,
    )
    await userEvent.click(screen.getByRole('button', { name: 'Caption options' }))
    expect(screen.getByRole('switch', { name: 'Show captions' })).toHaveAttribute('aria-checked', 'false')
    expect(screen.getByRole('button', { name: 'Large caption size' })).toHaveAttribute('aria-pressed', 'true')
    expect(screen.getByRole('button', { name: 'Small caption size' })).toHaveAttribute('aria-pressed', 'false')
    expect(screen.getByRole('button', { name: 'Captions at top' })).toHaveAttribute('aria-pressed', 'true')
    await userEvent.click(screen.getByRole('switch', { name: 'Show captions' }))
    await userEvent.click(screen.getByRole('button', { name: 'Extra large caption size' }))
    await userEvent.click(screen.getByRole('button', { name: 'Captions at bottom' }))
    expect(props.onToggle).toHaveBeenCalledOnce()
    expect(props.onFontSizeChange).toHaveBeenCalledWith('xl')
    expect(props.onPositionChange).toHaveBeenCalledWith('bottom')
  })
})
