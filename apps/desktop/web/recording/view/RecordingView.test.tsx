import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { setLogThreshold } from '../../core/logger'
import { TooltipProvider } from '../../ui'
import { RecordingView } from './RecordingView'
import type { RecordingFinish } from './recordingViewProps'

beforeAll(() => setLogThreshold('silent'))

function renderView(onFinish: RecordingFinish = vi.fn(async () => {})) {
  const recording = new Blob(['cached'], { type: 'audio/webm' })
  render(
    <TooltipProvider>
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
    await userEvent.click(screen.getByRole('button', { name: 'Show live captions' }))
    expect(await screen.findByText('No live captions yet')).toBeInTheDocument()
    expect(screen.getByTestId('caption-status')).toHaveTextContent('Start recording first, then begin live captioning.')
    expect(screen.getByRole('button', { name: 'Start live captioning' })).toHaveAttribute('aria-disabled', 'true')
  })
})
