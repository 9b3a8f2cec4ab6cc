import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { QuizPanel } from './QuizPanel'

const cards = [
  { question: 'What do plants make from sunlight?', answer: 'Sugar.' },
  { question: 'What holds the green pigment?', answer: 'The leaves.' },
]

function withClipboard(writeText: (text: string) => Promise<void>) {
  Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText } })
}
afterEach(() => Reflect.deleteProperty(navigator, 'clipboard'))

describe('the quiz panel', () => {
  it('shows the empty state without questions', () => {
    render(<QuizPanel questions={[]} />)
    expect(screen.getByText('No quiz yet')).toBeInTheDocument()
    expect(screen.getByText("A quiz is generated from this session's transcript once it's ready.")).toBeInTheDocument()
  })

  it('reveals the answer, and moving to another card hides it again', async () => {
    render(<QuizPanel questions={cards} />)
    expect(screen.getByText('Question 1 of 2')).toBeInTheDocument()
    expect(screen.queryByText('Sugar.')).toBeNull()
    const toggle = screen.getByRole('button', { name: 'Show answer' })
    expect(toggle).toHaveAttribute('aria-expanded', 'false')
    await userEvent.click(toggle)
    expect(screen.getByText('Sugar.')).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Hide answer' })).toHaveAttribute('aria-expanded', 'true')
    await userEvent.click(screen.getByRole('button', { name: 'Next' }))
    expect(screen.getByText('Question 2 of 2')).toBeInTheDocument()
    expect(screen.getByText('What holds the green pigment?')).toBeInTheDocument()
    expect(screen.queryByText('The leaves.')).toBeNull()
    expect(screen.getByRole('button', { name: 'Next' })).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Previous' })).toBeEnabled()
  })

  it('moves with the arrow keys while the focus is inside, never past either end', async () => {
    render(<QuizPanel questions={cards} />)
    await userEvent.click(screen.getByRole('button', { name: 'Show answer' }))
    await userEvent.keyboard('{ArrowRight}')
    expect(screen.getByText('Question 2 of 2')).toBeInTheDocument()
    expect(screen.queryByText('The leaves.')).toBeNull()
    await userEvent.keyboard('{ArrowRight}')
    expect(screen.getByText('Question 2 of 2')).toBeInTheDocument()
    await userEvent.keyboard('{ArrowLeft}{ArrowLeft}')
    expect(screen.getByText('Question 1 of 2')).toBeInTheDocument()
  })

  it('disables both directions for a single card', () => {
    render(<QuizPanel questions={cards.slice(0, 1)} />)
    expect(screen.getByRole('button', { name: 'Previous' })).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Next' })).toBeDisabled()
  })

  it('copies question, blank line and answer, and says when the clipboard refuses', async () => {
    const writeText = vi.fn().mockResolvedValueOnce(undefined).mockRejectedValueOnce(new Error('denied'))
    render(
      <>
        <QuizPanel questions={cards} />
        <Toaster />
      </>,
    )
    withClipboard(writeText)
    await userEvent.click(screen.getByRole('button', { name: 'Copy this question and answer' }))
    expect(writeText).toHaveBeenCalledWith('What do plants make from sunlight?\n\nSugar.')
    expect(await screen.findByText('Copied to clipboard')).toBeInTheDocument()
    await userEvent.click(screen.getByRole('button', { name: 'Copy this question and answer' }))
    expect(await screen.findByText("Couldn't copy to clipboard")).toBeInTheDocument()
  })

  it('offers adding to notes only when asked to, with the card shown', async () => {
    const { rerender } = render(<QuizPanel questions={cards} />)
    expect(screen.queryByRole('button', { name: 'Add this question and answer to your notes' })).toBeNull()
    const onAddToNotes = vi.fn()
    rerender(<QuizPanel questions={cards} onAddToNotes={onAddToNotes} />)
    await userEvent.click(screen.getByRole('button', { name: 'Next' }))
    await userEvent.click(screen.getByRole('button', { name: 'Add this question and answer to your notes' }))
    expect(onAddToNotes).toHaveBeenCalledWith(cards[1])
  })
})
