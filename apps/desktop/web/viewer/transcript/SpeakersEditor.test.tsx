import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { speakerLabelNumber } from './speakers'
import { SpeakersEditor, type SpeakersEditorProps } from './SpeakersEditor'

function editor(speakers: string[], overrides: Partial<SpeakersEditorProps> = {}) {
  const props: SpeakersEditorProps = {
    speakers,
    speakerNames: {},
    speakerColours: {},
    speakerLabel: (key) => `Speaker ${speakerLabelNumber(key)}`,
    colourOptions: ['#ffffff', 'var(--color-speaker-1)', 'var(--color-speaker-2)'],
    onRenameSpeaker: vi.fn(),
    onColourSpeaker: vi.fn(),
    ...overrides,
  }
  render(<SpeakersEditor {...props} />)
  return props
}

describe('the speakers editor', () => {
  it('renames on leaving the field, also by Enter, with the value as typed', async () => {
    const props = editor(['0', '1'], { speakerNames: { '1': 'Bo' } })
    const first = screen.getByRole('textbox', { name: 'Speaker 1' })
    expect(screen.getByRole('textbox', { name: 'Speaker 2' })).toHaveValue('Bo')
    await userEvent.clear(first)
    await userEvent.type(first, 'Ada{Enter}')
    expect(props.onRenameSpeaker).toHaveBeenCalledWith('0', 'Ada')
    expect(first).not.toHaveFocus()
  })

  it('recolours from the numbered swatches', async () => {
    const props = editor(['spk_2'])
    await userEvent.click(screen.getByRole('button', { name: 'Speaker color' }))
    await userEvent.click(screen.getByRole('button', { name: 'Speaker color 3' }))
    expect(props.onColourSpeaker).toHaveBeenCalledWith('spk_2', 'var(--color-speaker-2)')
  })

  it('shows five speakers until expanded', async () => {
    editor(['0', '1', '2', '3', '4', '5', '6'])
    expect(screen.getAllByRole('textbox')).toHaveLength(5)
    await userEvent.click(screen.getByRole('button', { name: 'Show 2 more...' }))
    expect(screen.getAllByRole('textbox')).toHaveLength(7)
    expect(screen.getByRole('button', { name: 'Show less' })).toBeInTheDocument()
  })
})
