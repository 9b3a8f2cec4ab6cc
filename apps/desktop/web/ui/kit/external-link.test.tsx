import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'

const host = vi.hoisted(() => ({ isDesktop: true, openUrl: vi.fn(async () => true) }))
vi.mock('../../core/platform', () => ({
  get isDesktop() {
    return host.isDesktop
  },
}))
vi.mock('../../core/host', () => ({ openUrl: host.openUrl }))

const { ExternalLink } = await import('./external-link')

const href = 'https://example.org/privacy'

beforeEach(() => {
  host.openUrl.mockClear()
  host.isDesktop = true
})

// Whether the window itself would navigate: the click's default survived to the document.
function watchNavigation() {
  const seen: boolean[] = []
  const listener = (event: Event) => seen.push(!event.defaultPrevented)
  document.addEventListener('click', listener)
  return { navigated: () => seen.at(-1), stop: () => document.removeEventListener('click', listener) }
}

describe('ExternalLink', () => {
  it('renders a new-tab anchor that cannot reach back into the app', () => {
    render(<ExternalLink href={href}>Privacy Policy</ExternalLink>)
    const link = screen.getByRole('link', { name: 'Privacy Policy' })
    expect(link).toHaveAttribute('data-slot', 'external-link')
    expect(link).toHaveAttribute('target', '_blank')
    expect(link).toHaveAttribute('rel', 'noopener noreferrer')
  })

  it('inside the desktop host opens the address outside and does not navigate the window', async () => {
    const watch = watchNavigation()
    const onClick = vi.fn()
    render(
      <ExternalLink href={href} onClick={onClick}>
        Privacy Policy
      </ExternalLink>,
    )
    await userEvent.click(screen.getByRole('link'))
    expect(onClick).toHaveBeenCalledOnce()
    expect(host.openUrl).toHaveBeenCalledWith(href)
    expect(watch.navigated()).toBe(false)
    watch.stop()
  })

  it('does nothing else when the caller prevented the default', async () => {
    render(
      <ExternalLink href={href} onClick={(event) => event.preventDefault()}>
        Privacy Policy
      </ExternalLink>,
    )
    await userEvent.click(screen.getByRole('link'))
    expect(host.openUrl).not.toHaveBeenCalled()
  })

  it('in a browser leaves the anchor to open its new tab', async () => {
    host.isDesktop = false
    const watch = watchNavigation()
    render(<ExternalLink href={href}>Privacy Policy</ExternalLink>)
    await userEvent.click(screen.getByRole('link'))
    expect(host.openUrl).not.toHaveBeenCalled()
    expect(watch.navigated()).toBe(true)
    watch.stop()
  })
})
