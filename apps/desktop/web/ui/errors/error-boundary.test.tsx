import { useState } from 'react'
import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { getLogThreshold, setLogThreshold } from '../../core/logger'
import { ErrorBoundary } from './error-boundary'

// React reports every caught render error on the console; keep the output readable.
beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}))
afterEach(() => vi.restoreAllMocks())

const broken = { renders: 0, failing: true }

function Panel() {
  broken.renders += 1
  if (broken.failing) throw new Error('render failed')
  return <p>Transcript ready</p>
}

beforeEach(() => {
  broken.renders = 0
  broken.failing = true
})

describe('ErrorBoundary', () => {
  it('shows its children while nothing fails', () => {
    broken.failing = false
    render(
      <ErrorBoundary>
        <Panel />
      </ErrorBoundary>,
    )
    expect(screen.getByText('Transcript ready')).toBeInTheDocument()
  })

  it('as the root boundary shows its title, Try again and no way home', () => {
    render(
      <ErrorBoundary title="Talvane ran into a problem">
        <Panel />
      </ErrorBoundary>,
    )
    const alert = screen.getByRole('alert')
    expect(alert).toContainElement(screen.getByRole('heading', { level: 2, name: 'Talvane ran into a problem' }))
    expect(alert).toHaveTextContent('An unexpected error occurred. You can try again or return to the dashboard.')
    expect(alert).not.toHaveTextContent('render failed')
    expect(screen.getByRole('button', { name: 'Try again' })).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Go to dashboard' })).toBeNull()
  })

  it('renders a child that throws every time again on Try again, and fails again', async () => {
    render(
      <ErrorBoundary
        fallback={(_error, reset) => (
          <button type="button" onClick={reset}>
            Retry panel
          </button>
        )}
      >
        <Panel />
      </ErrorBoundary>,
    )
    const rendersBefore = broken.renders
    await userEvent.click(screen.getByRole('button', { name: 'Retry panel' }))
    expect(broken.renders).toBeGreaterThan(rendersBefore)
    expect(screen.getByRole('button', { name: 'Retry panel' })).toBeInTheDocument()
  })

  it('shows the children again once Try again succeeds', async () => {
    render(
      <ErrorBoundary>
        <Panel />
      </ErrorBoundary>,
    )
    broken.failing = false
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }))
    expect(screen.getByText('Transcript ready')).toBeInTheDocument()
  })

  it('offers the way home on a page and clears the error before navigating', async () => {
    function Page() {
      const [path, setPath] = useState('/sessions/1')
      return (
        <>
          <p>at {path}</p>
          <ErrorBoundary
            onNavigateHome={() => {
              broken.failing = false
              setPath('/notetaker-dashboard')
            }}
          >
            <Panel />
          </ErrorBoundary>
        </>
      )
    }
    render(<Page />)
    expect(screen.getByRole('heading', { name: 'Something went wrong' })).toBeInTheDocument()
    await userEvent.click(screen.getByRole('button', { name: 'Go to dashboard' }))
    expect(screen.getByText('at /notetaker-dashboard')).toBeInTheDocument()
    expect(screen.getByText('Transcript ready')).toBeInTheDocument()
  })

  it('discards its error when its reset key changes, and keeps one the new children throw', () => {
    const { rerender } = render(
      <ErrorBoundary resetKey="/archive">
        <Panel />
      </ErrorBoundary>,
    )
    expect(screen.getByRole('alert')).toBeInTheDocument()
    rerender(
      <ErrorBoundary resetKey="/folders">
        <Panel />
      </ErrorBoundary>,
    )
    expect(screen.getByRole('alert')).toBeInTheDocument()
    broken.failing = false
    rerender(
      <ErrorBoundary resetKey="/dashboard">
        <Panel />
      </ErrorBoundary>,
    )
    expect(screen.getByText('Transcript ready')).toBeInTheDocument()
  })

  it('logs the failure at error level with the error and the component stack', () => {
    const threshold = getLogThreshold()
    setLogThreshold('error')
    try {
      render(
        <ErrorBoundary>
          <Panel />
        </ErrorBoundary>,
      )
      const line = vi.mocked(console.error).mock.calls.find((args) => String(args[0]).includes('[ErrorBoundary]'))
      expect(line?.[2]).toBe('render failed')
      expect(line?.[3]).toMatchObject({ error: expect.any(Error), componentStack: expect.stringContaining('Panel') })
    } finally {
      setLogThreshold(threshold)
    }
  })

  it('hands the caught error to the fallback', () => {
    render(
      <ErrorBoundary fallback={(error) => <p role="alert">{(error as Error).message}</p>}>
        <Panel />
      </ErrorBoundary>,
    )
    expect(screen.getByRole('alert')).toHaveTextContent('render failed')
  })

  it('still shows its screen when a component throws a bare null', () => {
    function ThrowsNull(): never {
      throw null
    }
    render(
      <ErrorBoundary>
        <ThrowsNull />
      </ErrorBoundary>,
    )
    expect(screen.getByRole('alert')).toBeInTheDocument()
  })

  it('lets an error of its own fallback reach the next boundary out', () => {
    render(
      <ErrorBoundary title="Outer">
        <ErrorBoundary
          fallback={() => {
            throw new Error('fallback failed')
          }}
        >
          <Panel />
        </ErrorBoundary>
      </ErrorBoundary>,
    )
    expect(screen.getByRole('heading', { name: 'Outer' })).toBeInTheDocument()
  })
})
