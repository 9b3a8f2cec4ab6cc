import { render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import type { Bookmark } from '../../core/records'
import { BookmarksPanel, type BookmarksPanelProps } from './BookmarksPanel'

const words = [
  { text: 'Short', start: 1, end: 1.4 },
  { text: 'one.', start: 1.4, end: 2 },
  { text: `${'x'.repeat(39)}.`, start: 3, end: 3.5 },
  { text: `${'y'.repeat(40)}.`, start: 4, end: 4.5 },
]
const bookmark = (id: string, wordIndex: number | null, timestamp = 9000): Bookmark => ({
  id,
  timestamp,
  wordIndex,
  colour: 'red',
  updatedAt: '2026-01-02T10:00:00.000Z',
})

function panel(overrides: Partial<BookmarksPanelProps>) {
  const props: BookmarksPanelProps = {
    bookmarks: [],
    transcript: words,
    readOnlyMode: false,
    onSeek: vi.fn(),
    onRemove: vi.fn(),
    onUpdateColour: vi.fn(),
    onAdd: vi.fn(),
    onAddToNotes: vi.fn(),
    ...overrides,
  }
  render(<BookmarksPanel {...props} />)
  return props
}

describe('the bookmarks panel', () => {
  it('offers adding when empty', async () => {
    const props = panel({})
    await userEvent.click(screen.getByRole('button', { name: 'Add bookmark' }))
    expect(props.onAdd).toHaveBeenCalled()
  })

  it('shows nothing to add in read-only mode', () => {
    panel({ readOnlyMode: true })
    expect(screen.getByText('No bookmarks have been added to this session.')).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Add bookmark' })).toBeNull()
  })

  it('shows the sentence of the word and seeks to its start; 40 characters need no toggle, 41 do', async () => {
    const props = panel({ bookmarks: [bookmark('a', 1), bookmark('b', 2), bookmark('c', 3)] })
    const [first, forty, fortyOne] = screen.getAllByTestId('bookmark-card') as [HTMLElement, HTMLElement, HTMLElement]
    expect(within(first).getByTestId('bookmark-text')).toHaveTextContent('Short one.')
    expect(within(first).getByText('0:01')).toBeInTheDocument()
    expect(within(forty).queryByRole('button', { name: 'Show more' })).toBeNull()
    await userEvent.click(within(fortyOne).getByRole('button', { name: 'Show more' }))
    expect(within(fortyOne).getByRole('button', { name: 'Show less' })).toBeInTheDocument()
    expect(props.onSeek).not.toHaveBeenCalled()
    await userEvent.click(first)
    expect(props.onSeek).toHaveBeenCalledWith(1400)
  })

  it('a bookmark without a word shows its own time, and offers neither Copy nor Add to Notes', async () => {
    panel({ bookmarks: [bookmark('a', null, 65_000)] })
    const card = screen.getByTestId('bookmark-card')
    expect(within(card).getByText('1:05')).toBeInTheDocument()
    await userEvent.click(within(card).getByRole('button', { name: 'Bookmark options' }))
    expect(screen.queryByRole('button', { name: 'Copy' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Add to Notes' })).toBeNull()
    expect(screen.getByRole('button', { name: 'Remove bookmark' })).toBeInTheDocument()
  })

  it('recolours and removes outside read-only mode', async () => {
    const props = panel({ bookmarks: [bookmark('a', 0)] })
    const options = () => screen.getByRole('button', { name: 'Bookmark options' })
    await userEvent.click(options())
    await userEvent.click(screen.getByRole('button', { name: 'Purple' }))
    expect(props.onUpdateColour).toHaveBeenCalledWith('a', 'purple')
    await userEvent.click(options())
    await userEvent.click(screen.getByRole('button', { name: 'Remove bookmark' }))
    expect(props.onRemove).toHaveBeenCalledWith('a')
    expect(props.onSeek).not.toHaveBeenCalled()
  })

  it('in read-only mode offers copy and notes only', async () => {
    const props = panel({ bookmarks: [bookmark('a', 0)], readOnlyMode: true })
    await userEvent.click(screen.getByRole('button', { name: 'Bookmark options' }))
    expect(screen.queryByRole('button', { name: 'Red' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Remove bookmark' })).toBeNull()
    await userEvent.click(screen.getByRole('button', { name: 'Add to Notes' }))
    expect(props.onAddToNotes).toHaveBeenCalledWith('Short one.')
  })
})
