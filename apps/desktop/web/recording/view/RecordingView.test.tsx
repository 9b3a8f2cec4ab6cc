import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import { setLogThreshold } from '../../core/logger'
import { TooltipProvider } from '../../ui'
import { RecordingView } from './RecordingView'
import type { RecordingFinish } from './recordingViewProps'

beforeAll(() => setLogThreshold('silent'))
beforeEach(() => {
  localStorage.clear()
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      disconnect() {}
    },
  )
})
afterEach(() => vi.unstubAllGlobals())

function renderView(onFinish: RecordingFinish = vi.fn(async () => {})) {
  const recording = new Blob(['cached'], { type: 'audio/webm' })
  render(
    <TooltipProvider>
      <Toaster />
      <RecordingView
        localSessionId="local-1"
        onFinish={onFinish}
        onDiscard={() => {}}
        onNavigateHome={() => {}}
        onGetLiveCaptionToken={async () => 'token'}
        recoveredSession={{ blob: recording, title: '', durationSeconds: 65 }}
      />
    </TooltipProvider>,
  )
  return { onFinish, recording }
}

describe('the recording view', () => {
  it('opens a recovered recording in the save dialog; a blank title cannot be saved, a padded one goes trimmed', async () => {
    const { onFinish, recording } = renderView()
    const dialog = await screen.findByRole('dialog', { name: 'Save Session' })
    const title = screen.getByPlaceholderText('New session')
    const save = screen.getByRole('button', { name: 'Save' })
    expect(dialog).toHaveTextContent('00 hrs 01 mins 05 secs')

    await userEvent.type(title, '   ')
    expect(save).toBeDisabled()
    await userEvent.type(title, 'Week 3  ')
    await userEvent.click(save)

    await vi.waitFor(() => expect(onFinish).toHaveBeenCalled())
    const [handedTitle, blob, durationMs, localSessionId, , extras] = vi.mocked(onFinish).mock.calls[0]!
    expect({ handedTitle, durationMs, localSessionId, extras }).toEqual({
      handedTitle: 'Week 3',
      durationMs: 65_000,
      localSessionId: 'local-1',
      extras: { bookmarkTimestamps: [], supplementaryFiles: [] },
    })
    expect(blob.size).toBe(recording.size)
  })

  it('the captions panel offers live captioning only while recording', async () => {
    renderView()
    await userEvent.keyboard('{Escape}')
    expect(await screen.findByText('No live captions yet')).toBeInTheDocument()
    expect(screen.getByTestId('caption-status')).toHaveTextContent('Start recording first, then begin live captioning.')
    expect(screen.getByRole('button', { name: 'Start live captioning' })).toHaveAttribute('aria-disabled', 'true')
  })

  it('first shows captions beside notes; closed from their headers, the panels can be opened again', async () => {
    renderView()
    await userEvent.keyboard('{Escape}')
    expect(document.querySelector('section[data-panel="captions"]')).toBeInTheDocument()
    expect(document.querySelector('section[data-panel="notes"]')).toBeInTheDocument()

    await userEvent.click(screen.getByRole('button', { name: 'Close Live Caption' }))
    await userEvent.click(screen.getByRole('button', { name: 'Close Personal Notes' }))
    expect(await screen.findByText('All panels closed')).toBeInTheDocument()
    expect(localStorage.getItem('qv-recording-layout')).toBe('null')

    await userEvent.click(screen.getByRole('button', { name: 'Personal Notes' }))
    expect(document.querySelector('section[data-panel="notes"]')).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Show live captions' })).toBeInTheDocument()
  })

  it('Start without a microphone that could be opened is reported, and nothing records', async () => {
    // The test's platform has no media devices: the microphone never opens.
    const onRecordingStartFailed = vi.fn()
    render(
      <TooltipProvider>
        <RecordingView
          localSessionId="local-2"
          onFinish={vi.fn(async () => {})}
          onDiscard={() => {}}
          onNavigateHome={() => {}}
          onRecordingStartFailed={onRecordingStartFailed}
        />
      </TooltipProvider>,
    )
    await userEvent.click(screen.getByRole('button', { name: 'Start recording' }))
    await vi.waitFor(() => expect(onRecordingStartFailed).toHaveBeenCalledTimes(1))
    expect(document.querySelector('[data-recording-state]')).toHaveAttribute('data-recording-state', 'idle')
  })

  it('says so when a bookmark cannot be stored', async () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation((key) => {
      if (key.startsWith('qv-bookmarks-')) throw new DOMException('full', 'QuotaExceededError')
    })
    renderView()
    await userEvent.keyboard('{Escape}')
    // The recovered recording is active (paused), so the bookmark button is enabled.
    await userEvent.click(screen.getByRole('button', { name: 'Add bookmark' }))
    expect(await screen.findByText('Bookmark could not be saved.')).toBeInTheDocument()
    expect(screen.queryByText('Bookmark added')).not.toBeInTheDocument()
    setItem.mockRestore()
  })

  it('Ctrl+; turns nudge mode on for the floating bar, Escape turns it off, and docking ends it', async () => {
    renderView()
    await userEvent.keyboard('{Escape}')
    await userEvent.keyboard('{Control>};{/Control}')
    expect(await screen.findByRole('button', { name: 'Stop moving toolbar' })).toHaveAttribute('aria-pressed', 'true')
    expect(screen.getByRole('button', { name: 'Move toolbar right' })).toBeInTheDocument()
    await userEvent.keyboard('{Escape}')
    expect(await screen.findByRole('button', { name: 'Move toolbar' })).toHaveAttribute('aria-pressed', 'false')

    await userEvent.keyboard('{Control>};{/Control}')
    await screen.findByRole('button', { name: 'Stop moving toolbar' })
    await userEvent.click(screen.getByRole('button', { name: 'Recording settings' }))
    await userEvent.click(await screen.findByRole('radio', { name: 'Docked to top' }))
    expect(localStorage.getItem('qv-recording-toolbar-docked')).toBe('true')
    await userEvent.keyboard('{Escape}')
    // Docked, the bar has no move handle, and the nudge keys are off.
    await vi.waitFor(() =>
      expect(screen.queryByRole('button', { name: /moving toolbar|Move toolbar/ })).not.toBeInTheDocument(),
    )
    await userEvent.keyboard('{Control>};{/Control}')
    expect(screen.queryByRole('button', { name: 'Stop moving toolbar' })).not.toBeInTheDocument()
  })
})
