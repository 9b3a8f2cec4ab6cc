import { act, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useRef } from 'react'
import { Toaster } from 'sonner'
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { setLogThreshold } from '../../core/logger'
import { TooltipProvider } from '../../ui'
import { signInNewAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { defineText, proofreadText, rewriteText, simplifyText } from '../api/aiText'
import { SelectionToolbar, type SelectionToolbarProps } from './SelectionToolbar'

// jsdom lays nothing out: every range sits at one place.
const rangeRect = Range.prototype.getBoundingClientRect
beforeAll(() => {
  Range.prototype.getBoundingClientRect = () => new DOMRect(200, 200, 40, 16)
})
afterAll(() => {
  Range.prototype.getBoundingClientRect = rangeRect
})

function Host(props: Omit<SelectionToolbarProps, 'containerRef'>) {
  const containerRef = useRef<HTMLDivElement>(null)
  return (
    <TooltipProvider>
      <div ref={containerRef} style={{ position: 'relative' }}>
        <p data-surface="transcript" id="transcript">
          Plants use photosynthesis daily
        </p>
        <p data-surface="personal-notes" id="notes">
          my own notes here
        </p>
        <p id="bookmarks">A bookmark card</p>
        <SelectionToolbar containerRef={containerRef} {...props} />
      </div>
    </TooltipProvider>
  )
}

function select(id: string, from: number, to: number) {
  const text = document.getElementById(id)?.firstChild as Text
  const range = document.createRange()
  range.setStart(text, from)
  range.setEnd(text, to)
  act(() => {
    const selection = window.getSelection()
    selection?.removeAllRanges()
    selection?.addRange(range)
    document.dispatchEvent(new Event('selectionchange'))
  })
}

const buttonNames = () =>
  Array.from(screen.getByRole('toolbar').querySelectorAll('button')).map(
    (button) => button.getAttribute('aria-label') ?? button.textContent,
  )

describe('SelectionToolbar', () => {
  let server: LocalServer
  withLocalServer((started) => (server = started))

  const handlers = {
    onDefine: defineText,
    onSimplify: simplifyText,
    onRewrite: rewriteText,
    onProofread: proofreadText,
    onBookmark: vi.fn(),
    handleReadAloud: vi.fn(),
  }

  it('offers what the surface allows, and nothing outside the surfaces', () => {
    render(<Host {...handlers} onAddToNotes={() => true} />)
    const start = 'Plants use '.length
    select('transcript', start, start + 'photosynthesis'.length)
    expect(buttonNames()).toEqual(['Define', 'Simplify', 'Read', 'Copy', 'Add to Notes', 'Add bookmark'])
    select('notes', 0, 'my own'.length)
    expect(buttonNames()).toEqual(['Simplify', 'Writing tools', 'Read', 'Copy', 'Add bookmark'])
    select('bookmarks', 0, 5)
    expect(screen.queryByRole('toolbar')).toBeNull()
  })

  it('moves the focus with Control+\\ and round the buttons with the arrows, and Escape gives it back', async () => {
    const user = userEvent.setup({ delay: null })
    render(
      <>
        <input aria-label="elsewhere" />
        <Host {...handlers} readOnlyMode />
      </>,
    )
    screen.getByLabelText('elsewhere').focus()
    select('transcript', 'Plants use '.length, 'Plants use photosynthesis'.length)
    await user.keyboard('{Control>}\\{/Control}')
    expect(document.activeElement).toHaveTextContent('Define')
    await user.keyboard('{ArrowLeft}')
    expect(document.activeElement).toHaveAttribute('aria-label', 'Copy')
    await user.keyboard('{Escape}')
    expect(screen.queryByRole('toolbar')).toBeNull()
    expect(document.activeElement).toBe(screen.getByLabelText('elsewhere'))
  })

  it('defines a word from the dictionary and adds the definition to the notes', async () => {
    await signInNewAccount(server)
    const onAddToNotes = vi.fn((_html: string) => true)
    const user = userEvent.setup({ delay: null })
    render(<Host {...handlers} onAddToNotes={onAddToNotes} />)
    select('transcript', 'Plants use '.length, 'Plants use photosynthesis'.length)
    await user.click(screen.getByRole('button', { name: 'Define' }))
    expect(await screen.findByText('photosynthesis', { selector: '.text-lg' })).toBeInTheDocument()
    expect(screen.getByText('noun')).toBeInTheDocument()
    await user.click(screen.getAllByRole('button', { name: 'Add to Notes' }).at(-1) as HTMLElement)
    expect(onAddToNotes.mock.calls[0]?.[0]).toMatch(/^<p><strong>noun<\/strong><\/p><ol><li>/)
  })

  it.each([
    ['stays up when the notes (a pop-out, say) never applied it', false, true],
    ['closes once the notes applied it', true, false],
  ])('Add to Notes %s', async (_name, applied, stillShown) => {
    let answer: (value: boolean) => void = () => {}
    const onAddToNotes = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)))
    const user = userEvent.setup({ delay: null })
    render(<Host {...handlers} onAddToNotes={onAddToNotes} />)
    select('transcript', 0, 'Plants'.length)
    await user.click(screen.getByRole('button', { name: 'Add to Notes' }))
    expect(onAddToNotes).toHaveBeenCalledWith('<p>Plants</p>')
    expect(screen.getByRole('toolbar')).toBeInTheDocument()
    await act(async () => answer(applied))
    expect(screen.queryByRole('toolbar') !== null).toBe(stillShown)
  })

  it.each([
    ['takes the text', () => Promise.resolve(), 'Copied to clipboard', "Couldn't copy to clipboard"],
    [
      'refuses it',
      () => Promise.reject(new DOMException('denied', 'NotAllowedError')),
      "Couldn't copy to clipboard",
      'Copied to clipboard',
    ],
  ])('Copy says so once the clipboard %s', async (_name, writeText, said, unsaid) => {
    setLogThreshold('silent')
    const user = userEvent.setup({ delay: null })
    const write = vi.fn(writeText)
    Object.defineProperty(navigator, 'clipboard', { value: { writeText: write }, configurable: true })
    render(
      <>
        <Host {...handlers} />
        <Toaster />
      </>,
    )
    select('transcript', 0, 'Plants'.length)
    await user.click(screen.getByRole('button', { name: 'Copy' }))
    expect(write).toHaveBeenCalledWith('Plants')
    expect(await screen.findByText(said)).toBeInTheDocument()
    expect(screen.queryByText(unsaid)).toBeNull()
    expect(screen.queryByRole('toolbar')).toBeNull()
  })

  it('refuses to add while the notes panel is closed', async () => {
    const onAddToNotes = vi.fn(() => true)
    const user = userEvent.setup({ delay: null })
    render(<Host {...handlers} onAddToNotes={onAddToNotes} addToNotesDisabled />)
    select('transcript', 0, 'Plants'.length)
    await user.click(screen.getByRole('button', { name: 'Open the Notes panel first' }))
    expect(onAddToNotes).not.toHaveBeenCalled()
    expect(screen.getByRole('toolbar')).toBeInTheDocument()
  })
})
