import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Button } from './button'
import type { ButtonSize, ButtonVariant } from './button-variants'

describe('Button', () => {
  it('renders a button with the default variant and size and no type', () => {
    render(<Button>Save</Button>)
    const button = screen.getByRole('button', { name: 'Save' })
    expect(button.tagName).toBe('BUTTON')
    expect(button).toHaveAttribute('data-slot', 'button')
    expect(button).toHaveAttribute('data-variant', 'default')
    expect(button).toHaveAttribute('data-size', 'default')
    expect(button).not.toHaveAttribute('type')
    expect(button).toHaveClass('h-10', 'bg-primary', 'inline-flex')
  })

  it.each<[ButtonVariant, ButtonSize, string]>([
    ['outline', 'sm', 'h-8'],
    ['destructive', 'lg', 'h-12'],
    ['ghost', 'xs', 'h-6'],
    ['link', 'icon-lg', 'size-11'],
  ])('writes variant %s and size %s to its data attributes', (variant, size, sizeClass) => {
    render(
      <Button variant={variant} size={size}>
        Go
      </Button>,
    )
    const button = screen.getByRole('button')
    expect(button).toHaveAttribute('data-variant', variant)
    expect(button).toHaveAttribute('data-size', size)
    expect(button).toHaveClass(sizeClass)
  })

  it('renders its child instead of a button with asChild', () => {
    render(
      <Button asChild variant="outline">
        <a href="/dashboard">Home</a>
      </Button>,
    )
    const link = screen.getByRole('link', { name: 'Home' })
    expect(link).toHaveAttribute('href', '/dashboard')
    expect(link).toHaveAttribute('data-slot', 'button')
    expect(link).toHaveClass('inline-flex', 'border-border', 'h-10')
    expect(screen.queryByRole('button')).toBeNull()
  })

  it("lets the caller's classes win and keeps the other base classes", () => {
    render(<Button className="h-14 w-full">Wide</Button>)
    const button = screen.getByRole('button')
    expect(button).toHaveClass('h-14', 'w-full', 'inline-flex', 'rounded-md', 'px-4', 'text-sm')
    expect(button).not.toHaveClass('h-10')
  })

  it('passes other properties through and keeps its own slot', async () => {
    const onClick = vi.fn()
    render(<Button type="button" aria-label="Close panel" onClick={onClick} data-tour="x" />)
    const button = screen.getByRole('button', { name: 'Close panel' })
    expect(button).toHaveAttribute('type', 'button')
    expect(button).toHaveAttribute('data-tour', 'x')
    await userEvent.click(button)
    expect(onClick).toHaveBeenCalledOnce()
  })

  it('submits its form unless given the type button', async () => {
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault())
    render(
      <form onSubmit={onSubmit}>
        <Button type="button">Other</Button>
        <Button>Send</Button>
      </form>,
    )
    await userEvent.click(screen.getByRole('button', { name: 'Other' }))
    expect(onSubmit).not.toHaveBeenCalled()
    await userEvent.click(screen.getByRole('button', { name: 'Send' }))
    expect(onSubmit).toHaveBeenCalledOnce()
  })
})
