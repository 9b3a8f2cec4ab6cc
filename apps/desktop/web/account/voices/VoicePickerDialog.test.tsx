import { act, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { renderWithProviders } from '../../test/render'
import { VoicePickerDialog, type VoiceOption } from './VoicePickerDialog'

// Audio elements that record what was played and paused.
class FakeAudio {
  static made: FakeAudio[] = []
  paused = true
  onended: (() => void) | null = null
  constructor(readonly src: string) {
    FakeAudio.made.push(this)
  }
  play() {
    this.paused = false
    return Promise.resolve()
  }
  pause() {
    this.paused = true
  }
}
const playing = () => FakeAudio.made.filter((audio) => !audio.paused).map((audio) => audio.src)

const voices: VoiceOption[] = [
  { voiceId: 'default', name: 'Original', description: 'The recording', accents: null },
  { voiceId: 'awb', name: 'Alan', description: 'Scottish English', accents: ['scottish'] },
  { voiceId: 'slt', name: 'Sarah', description: 'US English', accents: ['us'] },
]

function deferred() {
  let resolve: (url: string) => void = () => {}
  const promise = new Promise<string>((done) => (resolve = done))
  return { promise, resolve }
}

function Harness(props: {
  selected: string | null
  onPreviewVoice?: (voiceId: string) => Promise<string>
  onConfirm?: (voiceId: string) => void
  list?: VoiceOption[]
}) {
  const [open, setOpen] = useState(true)
  return (
    <>
      <button onClick={() => setOpen(true)}>reopen</button>
      <VoicePickerDialog
        open={open}
        onClose={() => setOpen(false)}
        voices={props.list ?? voices}
        defaultVoiceId="default"
        selectedVoiceId={props.selected}
        displayLanguageName="English (US)"
        onConfirm={props.onConfirm ?? (() => {})}
        onPreviewVoice={props.onPreviewVoice}
      />
    </>
  )
}

beforeEach(() => {
  FakeAudio.made = []
  vi.stubGlobal('Audio', FakeAudio)
})
afterEach(() => vi.unstubAllGlobals())

const option = (name: string) =>
  screen.getByRole('button', { name: `Select voice: ${name}` }).closest('[role="option"]') as HTMLElement

describe('the reading-voice picker', () => {
  it('with no choice of the caller, the default voice is chosen and badged', () => {
    renderWithProviders(<Harness selected={null} />)
    expect(screen.getByText('Voices available in English (US)')).toBeInTheDocument()
    expect(option('Original')).toHaveAttribute('aria-selected', 'true')
    expect(option('Original')).toHaveTextContent('Default')
    expect(option('Sarah')).not.toHaveTextContent('Default')
    expect(screen.getByRole('button', { name: 'Use Original' })).toBeEnabled()
    // Without a sample handler no sample can be asked for.
    expect(screen.getByRole('button', { name: 'Preview Sarah' })).toBeDisabled()
  })

  it('two samples asked for quickly: only the second plays, the first answer is dropped', async () => {
    const user = userEvent.setup()
    const answers: Record<string, ReturnType<typeof deferred>> = { awb: deferred(), slt: deferred() }
    renderWithProviders(<Harness selected="awb" onPreviewVoice={(id) => answers[id]!.promise} />)
    await user.click(screen.getByRole('button', { name: 'Preview Alan' }))
    await user.click(screen.getByRole('button', { name: 'Preview Sarah' }))
    await act(async () => answers.slt!.resolve('sample-slt.mp3'))
    await act(async () => answers.awb!.resolve('sample-awb.mp3'))
    expect(playing()).toEqual(['sample-slt.mp3'])
    expect(FakeAudio.made.map((audio) => audio.src)).toEqual(['sample-slt.mp3'])
    expect(screen.getByRole('button', { name: 'Stop preview of Sarah' })).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Preview Alan' })).toHaveAttribute('aria-disabled', 'false')
    // The playing sample's own button stops it.
    await user.click(screen.getByRole('button', { name: 'Stop preview of Sarah' }))
    expect(playing()).toEqual([])
  })

  it('a sample that cannot be fetched leaves the row idle and silent', async () => {
    const user = userEvent.setup()
    renderWithProviders(<Harness selected="awb" onPreviewVoice={() => Promise.reject(new Error('gone'))} />)
    await user.click(screen.getByRole('button', { name: 'Preview Sarah' }))
    await waitFor(() =>
      expect(screen.getByRole('button', { name: 'Preview Sarah' })).toHaveAttribute('aria-disabled', 'false'),
    )
    expect(playing()).toEqual([])
  })

  it('cancel hands nothing back and the next opening starts from the caller’s choice', async () => {
    const user = userEvent.setup()
    const onConfirm = vi.fn()
    renderWithProviders(<Harness selected="awb" onConfirm={onConfirm} onPreviewVoice={async (id) => `${id}.mp3`} />)
    await user.click(screen.getByRole('button', { name: 'Select voice: Sarah' }))
    expect(option('Sarah')).toHaveAttribute('aria-selected', 'true')
    await user.click(screen.getByRole('button', { name: 'Preview Sarah' }))
    await waitFor(() => expect(playing()).toEqual(['slt.mp3']))
    await user.click(screen.getByRole('button', { name: 'Cancel' }))
    expect(onConfirm).not.toHaveBeenCalled()
    expect(playing()).toEqual([])
    await user.click(screen.getByRole('button', { name: 'reopen' }))
    expect(option('Alan')).toHaveAttribute('aria-selected', 'true')
  })

  it.each([
    ['Escape', async (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    [
      'the close button',
      async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole('button', { name: 'Close' })),
    ],
    [
      'confirming',
      async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole('button', { name: 'Use Sarah' })),
    ],
  ])('a playing sample stops when the picker closes by %s', async (_, closeBy) => {
    const user = userEvent.setup()
    const onConfirm = vi.fn()
    renderWithProviders(<Harness selected="slt" onConfirm={onConfirm} onPreviewVoice={async (id) => `${id}.mp3`} />)
    await user.click(screen.getByRole('button', { name: 'Preview Alan' }))
    await waitFor(() => expect(playing()).toEqual(['awb.mp3']))
    await closeBy(user)
    await waitFor(() => expect(screen.queryByRole('listbox')).toBeNull())
    expect(playing()).toEqual([])
    expect(onConfirm.mock.calls).toEqual(_ === 'confirming' ? [['slt']] : [])
  })

  it('an empty list, or a choice it does not hold, cannot be confirmed', () => {
    renderWithProviders(<Harness selected="gone" list={[]} />)
    expect(screen.queryAllByRole('option')).toEqual([])
    expect(screen.getByRole('button', { name: 'Choose a reading voice' })).toBeDisabled()
  })
})
