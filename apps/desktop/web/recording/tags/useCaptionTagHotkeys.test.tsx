import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { captionerTags, type CaptionerTag } from '../../captions'
import { recordingViewTags, useCaptionTagHotkeys } from './useCaptionTagHotkeys'

function Keys({ insert, tags }: { insert: (label: string) => void; tags: readonly CaptionerTag[] }) {
  useCaptionTagHotkeys(insert, tags)
  return <input aria-label="Title" />
}

// Alt and each tag's letter, one after the other.
const pressEveryTagKey = () =>
  userEvent.keyboard(captionerTags.map((tag) => `{Alt>}${String(tag.hotkey).slice(-1).toLowerCase()}{/Alt}`).join(''))

describe('the caption tag keys', () => {
  it('in the recording view insert only the six bound tags: Alt+F and the other five do nothing', async () => {
    const insert = vi.fn()
    render(<Keys insert={insert} tags={recordingViewTags} />)
    await pressEveryTagKey()
    expect(insert.mock.calls.map(([label]) => label)).toEqual([
      '[inaudible]',
      '[crosstalk]',
      '[silence]',
      '[laughter]',
      '[music]',
      '[applause]',
    ])
  })

  it('with every tag bound insert each, but not while typing in a field', async () => {
    const insert = vi.fn()
    render(<Keys insert={insert} tags={captionerTags} />)
    await pressEveryTagKey()
    expect(insert.mock.calls.map(([label]) => label)).toEqual(captionerTags.map((tag) => tag.label))

    insert.mockClear()
    await userEvent.click(screen.getByRole('textbox', { name: 'Title' }))
    await userEvent.keyboard('{Alt>}i{/Alt}')
    expect(insert).not.toHaveBeenCalled()
  })
})
