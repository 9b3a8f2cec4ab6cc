import { fireEvent, render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { AltTextGalleryDialog } from './AltTextGalleryDialog'
import { altTextStartIndex, type AltTextImage } from './altTextImages'

const png = 'data:image/png;base64,iVBORw0KGgo='
const images: AltTextImage[] = [
  { src: png, alt: 'A cell', pos: 0 },
  { src: png, alt: '', pos: 3 },
]

describe('image descriptions', () => {
  it('open at the image asked for, else the first without one, else the first', () => {
    expect(altTextStartIndex(images, 3)).toBe(1)
    expect(altTextStartIndex(images, -1)).toBe(1)
    expect(altTextStartIndex([images[0]!], -1)).toBe(0)
    expect(altTextStartIndex([], -1)).toBe(0)
  })

  it('save only what changed, at most 250 characters each', async () => {
    const user = userEvent.setup()
    const onSave = vi.fn()
    render(<AltTextGalleryDialog open images={images} initialIndex={1} onClose={() => {}} onSave={onSave} />)
    const save = screen.getByRole('button', { name: 'Save' })
    const field = screen.getByLabelText('Image description')
    expect(field).toHaveFocus()
    expect(save).toBeDisabled()

    fireEvent.change(field, { target: { value: 'x' } })
    expect(save).toBeEnabled()
    fireEvent.change(field, { target: { value: '' } })
    expect(save).toBeDisabled()

    fireEvent.change(field, { target: { value: 'y'.repeat(300) } })
    expect(screen.getByText('250 / 250 characters')).toBeInTheDocument()
    expect(screen.getByText('2 / 2')).toBeInTheDocument()
    await user.click(save)
    expect(onSave).toHaveBeenCalledWith([images[0], { ...images[1], alt: 'y'.repeat(250) }])
  })

  it('step through the images with the arrows, stopping at the ends', async () => {
    const user = userEvent.setup()
    render(<AltTextGalleryDialog open images={images} initialIndex={0} onClose={() => {}} onSave={() => {}} />)
    expect(screen.getByRole('button', { name: 'Previous image' })).toBeDisabled()
    const list = screen.getByRole('group', { name: 'Images in your notes' })
    fireEvent.keyDown(list, { key: 'ArrowDown' })
    fireEvent.keyDown(list, { key: 'ArrowRight' })
    expect(screen.getByText('2 / 2')).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Next image' })).toBeDisabled()
    await user.click(screen.getByRole('button', { name: 'Previous image' }))
    expect(screen.getByText('1 / 2')).toBeInTheDocument()
  })
})
