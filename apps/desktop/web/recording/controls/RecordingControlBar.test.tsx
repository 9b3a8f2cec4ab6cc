import { act, render, screen } from '@testing-library/react'
import { TooltipProvider } from '../../ui'
import { RecordingControlBar, type RecordingControlBarProps } from './RecordingControlBar'

const idle: RecordingControlBarProps = {
  variant: 'floating',
  recordingState: 'idle',
  elapsedSeconds: 0,
  isActive: false,
  analyserNode: null,
  onToggleRecording: () => {},
  onDiscard: () => {},
  onAddBookmark: () => {},
  onFinish: () => {},
  onOpenSettings: () => {},
  openPanels: new Set(),
  onTogglePanel: () => {},
}

describe('the recording control bar', () => {
  it.each([
    ['a page where Space starts a recording', { spaceStarts: true }, 'Press Space to start'],
    ['the screen recording, which has no Space key', { sessionNotesNames: true }, 'Start recording'],
    ['a compact bar', { spaceStarts: true, compact: true }, 'Start recording'],
  ])('names the idle Record button’s tooltip on %s', async (_name, props, tooltip) => {
    render(
      <TooltipProvider>
        <RecordingControlBar {...idle} {...props} />
      </TooltipProvider>,
    )
    act(() => screen.getByRole('button', { name: 'Start recording' }).focus())
    expect(await screen.findByText(tooltip, { selector: '[data-slot=tooltip-content]' })).toBeInTheDocument()
  })
})
