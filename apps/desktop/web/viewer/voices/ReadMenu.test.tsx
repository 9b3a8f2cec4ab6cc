import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { ReadMenu, type ReadMenuProps } from './ReadMenu'

function menu(overrides: Partial<ReadMenuProps> = {}) {
  const props: ReadMenuProps = {
    readingVoiceName: 'Sarah',
    readingVoiceStatus: 'not-generated',
    generating: false,
    onRequestReadingVoice: vi.fn(() => true),
    onUseOriginalAudio: vi.fn(() => true),
    onChangeReadingVoice: vi.fn(),
    startPlayback: vi.fn(),
    deferPlayback: vi.fn(),
    ...overrides,
  }
  render(<ReadMenu {...props} />)
  return props
}

const user = () => userEvent.setup()

describe('read menu', () => {
  it('with the own voice chosen, reads the transcript at once', async () => {
    const props = menu({ readingVoiceName: null, readingVoiceStatus: undefined, onChangeReadingVoice: undefined })
    const u = user()
    await u.click(screen.getByRole('button', { name: /Read/ }))
    await u.click(screen.getByRole('button', { name: /Read from current position/ }))
    expect(props.startPlayback).toHaveBeenCalledWith(false)
    expect(screen.queryByRole('button', { name: 'Read whole transcript' })).not.toBeInTheDocument()
  })

  it('offers to make a voice not generated yet; making it defers playback until the media changes', async () => {
    const props = menu()
    const u = user()
    await u.click(screen.getByRole('button', { name: /Read/ }))
    expect(screen.getByText('Not generated yet')).toBeInTheDocument()
    await u.click(screen.getByRole('button', { name: 'Read whole transcript' }))
    expect(screen.getByText("This recording hasn't been read in Sarah yet.")).toBeInTheDocument()
    expect(props.startPlayback).not.toHaveBeenCalled()
    await u.click(screen.getByRole('button', { name: 'Generate Sarah reading' }))
    expect(props.onRequestReadingVoice).toHaveBeenCalled()
    expect(props.deferPlayback).toHaveBeenCalledWith(true)
    expect(screen.queryByRole('group')).not.toBeInTheDocument()
  })

  it.each([
    ['continues with the own audio from the start', 'Continue with original audio', 'onUseOriginalAudio'],
    ['opens the voice choice instead', 'Choose a voice for this transcript', 'onChangeReadingVoice'],
  ] as const)('from the offer, %s', async (_, button, action) => {
    const props = menu({ onUseOriginalAudio: vi.fn(() => false) })
    const u = user()
    await u.click(screen.getByRole('button', { name: /Read/ }))
    await u.click(screen.getByRole('button', { name: 'Read whole transcript' }))
    await u.click(screen.getByRole('button', { name: button }))
    expect(props[action]).toHaveBeenCalled()
    if (action === 'onUseOriginalAudio') expect(props.startPlayback).toHaveBeenCalledWith(true)
    else expect(props.startPlayback).not.toHaveBeenCalled()
  })

  it('while a voice is made, says so and waits for it to play', async () => {
    const props = menu({ generating: true, readingVoiceStatus: 'processing' })
    const u = user()
    const trigger = screen.getByRole('button', { name: /Generating voice…/ })
    await u.click(trigger)
    expect(screen.getByRole('button', { name: 'Change' })).toBeDisabled()
    await u.click(screen.getByRole('button', { name: 'Read whole transcript' }))
    expect(props.deferPlayback).toHaveBeenCalledWith(true)
    expect(props.startPlayback).not.toHaveBeenCalled()
  })

  it('with the voice ready, plays at once when nothing has to load', async () => {
    const props = menu({ readingVoiceStatus: 'ready', onRequestReadingVoice: vi.fn(() => false) })
    const u = user()
    await u.click(screen.getByRole('button', { name: /Read/ }))
    expect(screen.getByText('Ready to read')).toBeInTheDocument()
    await u.click(screen.getByRole('button', { name: 'Read whole transcript' }))
    expect(props.startPlayback).toHaveBeenCalledWith(true)
  })
})
