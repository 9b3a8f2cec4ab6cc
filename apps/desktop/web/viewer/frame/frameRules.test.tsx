import { act, fireEvent, render, renderHook, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import type { ReactNode } from 'react'
import { OnboardingTourProvider } from '../../account'
import { TourAwareHotkeysProvider } from '../../app/startup/TourAwareHotkeysProvider'
import { useOnboardingStore } from '../../core/stores'
import { speakerLabelNumber } from '../transcript'
import { TitleHeading } from './TitleHeading'
import { usePanelLayout } from './usePanelLayout'
import { nudgedPosition } from '../../ui'

describe('renaming from the header', () => {
  const setUp = (rename = vi.fn(() => Promise.resolve())) => {
    render(<TitleHeading title="Genetics" onRename={rename} />)
    fireEvent.click(screen.getByRole('button', { name: 'Genetics' }))
    return { rename, field: screen.getByRole('textbox', { name: 'Edit session title' }) as HTMLInputElement }
  }

  it.each([
    ['Escape', async (field: HTMLElement) => userEvent.type(field, ' changed{Escape}')],
    ['blanks only', async (field: HTMLElement) => userEvent.type(field, '{Control>}a{/Control}   {Enter}')],
    [
      'the same title padded',
      async (field: HTMLElement) => userEvent.type(field, '{Control>}a{/Control} Genetics {Enter}'),
    ],
  ])('%s sends nothing and shows the title', async (_name, edit) => {
    const { rename, field } = setUp()
    await edit(field)
    expect(rename).not.toHaveBeenCalled()
    expect(screen.getByRole('button', { name: 'Genetics' })).toBeTruthy()
  })

  it('takes at most 50 characters and sends the text trimmed', async () => {
    const { rename, field } = setUp()
    await userEvent.clear(field)
    await userEvent.type(field, ` ${'x'.repeat(49)}yz`)
    expect(field.value).toBe(` ${'x'.repeat(49)}`)
    await userEvent.type(field, '{Enter}')
    expect(rename).toHaveBeenCalledWith('x'.repeat(49))
  })

  it('shows the old title again when the rename fails', async () => {
    const { field } = setUp(vi.fn(() => Promise.reject(new Error('refused'))))
    await userEvent.type(field, '{Control>}a{/Control}Evolution')
    await act(async () => field.blur())
    expect(await screen.findByRole('button', { name: 'Genetics' })).toBeTruthy()
  })

  it('is a plain heading without a rename', () => {
    render(<TitleHeading title="Genetics" />)
    expect(screen.getByRole('heading', { name: 'Genetics' })).toBeTruthy()
    expect(screen.queryByRole('button')).toBeNull()
  })
})

describe('nudging the floating bar', () => {
  const room = { viewWidth: 400, viewHeight: 300, sectionWidth: 0, sectionHeight: 0 }
  it.each([
    [{ x: 0, y: 10 }, 'left', { x: 0, y: 10 }],
    [{ x: 20, y: 10 }, 'left', { x: 12, y: 10 }],
    [{ x: 396, y: 10 }, 'right', { x: 400, y: 10 }],
    [{ x: 20, y: 300 }, 'down', { x: 20, y: 300 }],
    [{ x: 20, y: 5 }, 'up', { x: 20, y: 0 }],
  ] as const)('from %o %s', (from, direction, to) => {
    expect(nudgedPosition(from, direction, room)).toEqual(to)
  })
})

describe('speaker labels', () => {
  it.each([
    ['speaker_3', 4],
    ['speaker_0', 1],
    ['12', 13],
    ['host', 1],
  ])('%s is speaker %i', (id, number) => {
    expect(speakerLabelNumber(id)).toBe(number)
  })
})

describe('a voice reading a video session', () => {
  const flags = {
    isVideo: true,
    isPdf: false,
    isPodium: false,
    readingVoiceMode: false,
    noteTakerMode: false,
    notesAvailable: true,
    proNotesAvailable: false,
    assistantAvailable: true,
    quizAvailable: false,
  }
  const shown = { direction: 'row', first: 'video', second: 'transcript', splitPercentage: 40 } as const

  it('sets the layout aside without the video while it reads, and shows it as it was after', () => {
    localStorage.clear()
    const hook = renderHook((props: typeof flags) => usePanelLayout(props), { initialProps: flags })
    act(() => hook.result.current.layout.setMosaicLayout(shown))
    hook.rerender({ ...flags, readingVoiceMode: true })
    expect(hook.result.current.layout.activePanelIds).toEqual(['transcript'])
    hook.rerender({ ...flags, readingVoiceMode: false })
    expect(hook.result.current.layout.mosaicLayout).toEqual(shown)
  })

  it('leaves an audio session as it is', () => {
    localStorage.clear()
    const audio = { ...flags, isVideo: false }
    const hook = renderHook((props: typeof flags) => usePanelLayout(props), { initialProps: audio })
    const before = hook.result.current.layout.mosaicLayout
    hook.rerender({ ...audio, readingVoiceMode: true })
    expect(hook.result.current.layout.mosaicLayout).toEqual(before)
  })
})

// The viewer's keys, its bar's among them, are off while the tour runs.
describe('the floating bar’s keys while the onboarding tour runs', () => {
  const audioFlags = {
    isVideo: false,
    isPdf: false,
    isPodium: false,
    readingVoiceMode: false,
    noteTakerMode: false,
    notesAvailable: true,
    proNotesAvailable: false,
    assistantAvailable: false,
    quizAvailable: false,
  }
  afterEach(() => act(() => useOnboardingStore.getState().clear()))
  it.each([
    ['Mod+;', false, true, '{Control>};{/Control}'],
    ['Mod+;', true, false, '{Control>};{/Control}'],
    ['Mod+ArrowRight', false, true, '{Control>}{ArrowRight}{/Control}'],
    ['Mod+ArrowRight', true, false, '{Control>}{ArrowRight}{/Control}'],
  ])('%s, tour running %s: nudge mode %s', async (_keys, running, nudgeMode, press) => {
    localStorage.clear()
    if (running) useOnboardingStore.getState().start()
    const wrapper = ({ children }: { children: ReactNode }) => (
      <TourAwareHotkeysProvider>
        <OnboardingTourProvider value={{ running, startModule: () => {} }}>{children}</OnboardingTourProvider>
      </TourAwareHotkeysProvider>
    )
    const hook = renderHook(() => usePanelLayout(audioFlags), { wrapper })
    expect(hook.result.current.docked).toBe(false)
    await userEvent.setup().keyboard(press)
    expect(hook.result.current.nudging.nudgeMode).toBe(nudgeMode)
  })
})
