import { render, screen } from '@testing-library/react'
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from './tooltip'

describe('Tooltip', () => {
  it('is not read as the trigger’s description and hides its bubble from assistive technology', async () => {
    render(
      <TooltipProvider>
        <Tooltip defaultOpen>
          <TooltipTrigger asChild>
            <button type="button" aria-label="Archive">
              A
            </button>
          </TooltipTrigger>
          <TooltipContent>Move to the archive</TooltipContent>
        </Tooltip>
      </TooltipProvider>,
    )
    const trigger = screen.getByRole('button', { name: 'Archive' })
    const bubble = await screen.findByText('Move to the archive', { selector: '[data-slot=tooltip-content]' })
    expect(trigger).not.toHaveAttribute('aria-describedby')
    expect(trigger).toHaveAccessibleDescription('')
    expect(bubble).toHaveAttribute('aria-hidden', 'true')
    expect(screen.queryByRole('tooltip')).toBeNull()
  })

  it('keeps a description the caller gives the trigger', () => {
    render(
      <TooltipProvider>
        <p id="hint">Shortcut: A</p>
        <Tooltip defaultOpen>
          <TooltipTrigger aria-describedby="hint">Archive</TooltipTrigger>
          <TooltipContent>Move to the archive</TooltipContent>
        </Tooltip>
      </TooltipProvider>,
    )
    expect(screen.getByRole('button', { name: 'Archive' })).toHaveAccessibleDescription('Shortcut: A')
  })
})
