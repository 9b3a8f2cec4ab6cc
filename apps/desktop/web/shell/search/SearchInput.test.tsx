import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { describe, expect, it } from 'vitest'
import { SearchInput } from './SearchInput'

function Harness({ terms }: { terms: string[] }) {
  const [query, setQuery] = useState('')
  const [history, setHistory] = useState(terms)
  return (
    <>
      <SearchInput
        query={query}
        onQueryChange={setQuery}
        searchHistory={history}
        onRemoveSearch={(term) => setHistory((old) => old.filter((t) => t !== term))}
        historyContainerId="test-history"
      />
      <button type="button">elsewhere</button>
    </>
  )
}

const box = () => screen.getByRole('combobox', { name: 'Search folders and sessions' })
const list = () => screen.queryByRole('listbox', { name: 'Previous searches' })
const term = (name: string) => screen.getByRole('option', { name })

describe('SearchInput', () => {
  it('offers recent terms while empty and focused, and hides them while typing', async () => {
    const user = userEvent.setup()
    render(<Harness terms={['algebra', 'biology', 'chemistry']} />)
    expect(list()).toBeNull()
    await user.click(box())
    expect(list()).toBeInTheDocument()
    expect(box()).toHaveAttribute('aria-expanded', 'true')
    expect(box()).toHaveAttribute('aria-controls', 'test-history')
    await user.keyboard('a')
    expect(list()).toBeNull()
    expect(box()).not.toHaveAttribute('aria-controls')
    await user.clear(box())
    expect(list()).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'elsewhere' }))
    expect(list()).toBeNull()
  })

  it('ArrowDown enters the list; ArrowUp on the first term leaves it closed with focus in the box', async () => {
    const user = userEvent.setup()
    render(<Harness terms={['algebra', 'biology']} />)
    await user.click(box())
    await user.keyboard('{ArrowDown}')
    expect(term('algebra')).toHaveFocus()
    await user.keyboard('{ArrowDown}')
    expect(term('biology')).toHaveFocus()
    await user.keyboard('{ArrowDown}')
    expect(term('biology')).toHaveFocus()
    await user.keyboard('{ArrowUp}{ArrowUp}')
    expect(list()).toBeNull()
    expect(box()).toHaveFocus()
  })

  it('walks to a remove button and back, and removes with Enter, keeping focus on a neighbour', async () => {
    const user = userEvent.setup()
    render(<Harness terms={['algebra', 'biology', 'chemistry']} />)
    await user.click(box())
    await user.keyboard('{ArrowDown}{ArrowDown}{ArrowRight}')
    expect(screen.getByRole('button', { name: 'Remove "biology" from history' })).toHaveFocus()
    await user.keyboard('{ArrowLeft}')
    expect(term('biology')).toHaveFocus()
    await user.keyboard('{ArrowRight}{Enter}')
    expect(screen.queryByRole('option', { name: 'biology' })).toBeNull()
    expect(term('chemistry')).toHaveFocus()
    await user.keyboard('{Delete}')
    expect(term('algebra')).toHaveFocus()
  })

  it('deleting the only term closes the list and returns focus to the box', async () => {
    const user = userEvent.setup()
    render(<Harness terms={['algebra']} />)
    await user.click(box())
    await user.keyboard('{ArrowDown}{Delete}')
    expect(list()).toBeNull()
    expect(box()).toHaveFocus()
  })

  it('choosing a term searches for it; Escape in the box closes the list', async () => {
    const user = userEvent.setup()
    render(<Harness terms={['algebra', 'biology']} />)
    await user.click(box())
    await user.keyboard('{Escape}')
    expect(list()).toBeNull()
    await user.click(screen.getByRole('button', { name: 'elsewhere' }))
    await user.click(box())
    await user.click(term('biology'))
    expect(box()).toHaveValue('biology')
    expect(box()).toHaveFocus()
    expect(list()).toBeNull()
  })

  it('keeps its terms out of the tab order', async () => {
    render(<Harness terms={['algebra']} />)
    await userEvent.setup().click(box())
    expect(term('algebra')).toHaveAttribute('tabindex', '-1')
    expect(screen.getByRole('button', { name: 'Remove "algebra" from history' })).toHaveAttribute('tabindex', '-1')
  })
})
