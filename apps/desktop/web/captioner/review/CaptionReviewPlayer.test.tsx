import { fireEvent, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { TooltipProvider } from '../../ui'
import { CaptionReviewPlayer, type CaptionReviewPlayerProps } from './CaptionReviewPlayer'

function renderPlayer(props: Partial<CaptionReviewPlayerProps> = {}) {
  return render(
    <TooltipProvider>
      <CaptionReviewPlayer
        title="Biology"
        audioUrl={null}
        onBack={() => undefined}
        chatOpen={false}
        messageCount={0}
        onChatToggle={() => undefined}
        {...props}
      />
    </TooltipProvider>,
  )
}

afterEach(() => vi.unstubAllGlobals())

describe('the caption review player', () => {
  it('M mutes and unmutes without moving the volume slider or its percent', async () => {
    const user = userEvent.setup()
    renderPlayer()
    await user.click(screen.getByRole('button', { name: 'Volume' }))
    const slider = screen.getByRole('slider', { name: 'Volume' })
    expect(slider).toHaveAttribute('aria-valuenow', '100')

    await user.keyboard('m')
    expect(document.querySelector('[data-volume-icon]')).toHaveAttribute('data-volume-icon', 'muted')
    expect(slider).toHaveAttribute('aria-valuenow', '100')
    expect(screen.getByText('100%')).toBeInTheDocument()

    await user.keyboard('m')
    expect(document.querySelector('[data-volume-icon]')).toHaveAttribute('data-volume-icon', 'on')
    expect(slider).toHaveAttribute('aria-valuenow', '100')
  })

  it('shows the time bubble over the seek bar and fades it in and out rather than dropping it', () => {
    // The waveform's recording is still on its way: the bar knows the length from the server.
    vi.stubGlobal('fetch', () => new Promise(() => undefined))
    renderPlayer({ audioUrl: 'http://127.0.0.1:9/lecture.webm', knownDurationMs: 100_000 })
    const track = document.querySelector<HTMLElement>('[data-seek-track]')!
    track.getBoundingClientRect = () => DOMRect.fromRect({ x: 100, y: 50, width: 400, height: 8 })
    const area = track.parentElement!
    const bubble = () => document.querySelector<HTMLElement>('[data-time-bubble]')!
    expect(bubble()).toHaveAttribute('data-shown', 'false')
    expect(bubble()).toHaveClass('opacity-0', 'transition-opacity', 'duration-100')

    fireEvent.pointerEnter(area)
    fireEvent.pointerMove(area, { clientX: 200 })
    expect(bubble()).toHaveAttribute('data-shown', 'true')
    expect(bubble()).toHaveClass('opacity-100', 'transition-opacity', 'duration-100')
    expect(bubble()).toHaveTextContent('0:25')

    fireEvent.pointerLeave(area)
    expect(bubble()).toHaveAttribute('data-shown', 'false')
    expect(bubble()).toHaveClass('opacity-0')
    expect(bubble()).toHaveTextContent('0:25')
  })

  it('shows no bubble without a known duration', () => {
    renderPlayer()
    expect(document.querySelector('[data-time-bubble]')).toBeNull()
  })
})
