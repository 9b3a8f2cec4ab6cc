import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { createRef } from 'react'
import type { LiveCaptioning } from '../../captions'
import { TooltipProvider } from '../../ui'
import { CaptionsPanelSeam } from './CaptionsPanelSeam'

function captions(overrides: Partial<LiveCaptioning>): LiveCaptioning {
  return {
    liveCaptionActive: false,
    liveCaptionConnecting: false,
    captionBlocks: [],
    captionPartial: '',
    captionScrollRef: createRef(),
    toggleLiveCaption: vi.fn(async () => true),
    insertCaptionerTag: () => {},
    ...overrides,
  }
}

function renderPanel(live: LiveCaptioning, recordingState: 'idle' | 'recording' | 'paused' = 'recording') {
  render(
    <TooltipProvider>
      <CaptionsPanelSeam captions={live} recordingState={recordingState} elapsedSeconds={75} />
    </TooltipProvider>,
  )
}

describe('the captions panel', () => {
  it('lists the blocks with their times, tags apart, the partial line at the current time; live, it offers to stop', async () => {
    const live = captions({
      liveCaptionActive: true,
      captionBlocks: [
        { text: 'the library opens', elapsedSeconds: 5 },
        { text: '[music]', elapsedSeconds: 65, isTag: true },
        { text: 'untimed' },
      ],
      captionPartial: 'at eight',
    })
    renderPanel(live)
    const lines = screen.getAllByRole('listitem').map((item) => item.textContent)
    expect(lines).toEqual(['0:05the library opens', '1:05[music]', 'untimed', '1:15at eight'])
    expect(screen.getByText('[music]')).toHaveClass('font-mono', 'italic')
    expect(screen.getByTestId('caption-status')).toHaveTextContent('Live')
    await userEvent.click(screen.getByRole('button', { name: 'Stop live captioning' }))
    expect(live.toggleLiveCaption).toHaveBeenCalledOnce()
  })

  it('while connecting with no block yet it says so, in the list and in the footer', () => {
    renderPanel(captions({ liveCaptionConnecting: true }))
    expect(screen.getByRole('status')).toHaveTextContent('Starting live captioning...')
    expect(screen.getByTestId('caption-status')).toHaveTextContent('Connecting...')
  })

  it('while paused the start button is inert', async () => {
    const live = captions({ captionBlocks: [{ text: 'kept', elapsedSeconds: 1 }] })
    renderPanel(live, 'paused')
    const start = screen.getByRole('button', { name: 'Start live captioning' })
    expect(start).toHaveAttribute('aria-disabled', 'true')
    await userEvent.click(start)
    expect(live.toggleLiveCaption).not.toHaveBeenCalled()
    expect(screen.getByText('kept')).toBeInTheDocument()
  })
})
