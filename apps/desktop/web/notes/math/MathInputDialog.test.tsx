import { act, fireEvent, render, screen } from '@testing-library/react'
import { MathInputDialog } from './MathInputDialog'
import { mathPreviewDelayMs } from './mathematics'

function renderDialog(initialLatex: string, kind: 'inline' | 'block' = 'inline', onSubmit = vi.fn()) {
  render(
    <MathInputDialog
      open
      mode="insert"
      kind={kind}
      initialLatex={initialLatex}
      onOpenChange={() => {}}
      onSubmit={onSubmit}
    />,
  )
  return onSubmit
}

describe('MathInputDialog', () => {
  afterEach(() => vi.useRealTimers())

  it('cannot submit a formula of spaces', () => {
    const onSubmit = renderDialog('   ')
    expect(screen.getByRole('button', { name: 'Insert math' })).toBeDisabled()
    fireEvent.keyDown(screen.getByLabelText('Formula (LaTeX)'), { key: 'Enter', ctrlKey: true })
    expect(onSubmit).not.toHaveBeenCalled()
  })

  it('submits the trimmed source with Control+Enter', () => {
    const onSubmit = renderDialog('  a^2+b^2 ')
    fireEvent.keyDown(screen.getByLabelText('Formula (LaTeX)'), { key: 'Enter', ctrlKey: true })
    expect(onSubmit).toHaveBeenCalledWith('a^2+b^2')
  })

  it('previews with KaTeX after the pause, in display mode for blocks', () => {
    vi.useFakeTimers()
    renderDialog('\\sum_i x_i', 'block')
    const preview = screen.getByTestId('math-preview')
    expect(preview).toBeEmptyDOMElement()
    act(() => vi.advanceTimersByTime(mathPreviewDelayMs))
    expect(preview.querySelector('.katex-display')).not.toBeNull()

    fireEvent.change(screen.getByLabelText('Formula (LaTeX)'), { target: { value: '' } })
    act(() => vi.advanceTimersByTime(mathPreviewDelayMs))
    expect(preview).toBeEmptyDOMElement()
  })

  it("shows KaTeX's own error drawing for a malformed formula", () => {
    vi.useFakeTimers()
    renderDialog('\\frac{1}{')
    act(() => vi.advanceTimersByTime(mathPreviewDelayMs))
    expect(screen.getByTestId('math-preview').querySelector('.katex-error')).toHaveTextContent('\\frac{1}{')
  })
})
