import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useCaptionTagHotkeys } from './useCaptionTagHotkeys'

function Keys({ insert }: { insert: (label: string) => void }) {
  useCaptionTagHotkeys(insert)
  return <input aria-label="Title" />
}

describe('the caption tag keys in the recording view', () => {
  it('insert every tag the popover lists, Alt+F too, but not while typing in a field', async () => {
    const insert = vi.fn()
    render(<Keys insert={insert} />)
    await userEvent.keyboard('{Alt>}f{/Alt}{Alt>}i{/Alt}{Alt>}b{/Alt}')
    expect(insert.mock.calls).toEqual([['[foreign]'], ['[inaudible]'], ['[noise interruption]']])

    insert.mockClear()
    await userEvent.click(screen.getByRole('textbox', { name: 'Title' }))
    await userEvent.keyboard('{Alt>}i{/Alt}')
    expect(insert).not.toHaveBeenCalled()
  })
})
