import { useState, type ReactNode } from 'react'
import { act, render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import '../../i18n'
import { FormDialog } from './form-dialog'
import { ConfirmDialog } from './confirm-dialog'

function FormHarness({
  loading = false,
  submitDisabled = false,
  onOpenChange,
}: {
  loading?: boolean
  submitDisabled?: boolean
  onOpenChange?: (open: boolean) => void
}) {
  const [open, setOpen] = useState(false)
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        New folder
      </button>
      <FormDialog
        open={open}
        onOpenChange={(next) => {
          onOpenChange?.(next)
          setOpen(next)
        }}
        title="Create folder"
        onSubmit={(event) => event.preventDefault()}
        loading={loading}
        submitDisabled={submitDisabled}
      >
        <input aria-label="Name" />
      </FormDialog>
    </>
  )
}

describe('FormDialog', () => {
  it('ignores Escape while loading and does not ask to close', async () => {
    const onOpenChange = vi.fn()
    render(<FormHarness loading onOpenChange={onOpenChange} />)
    await userEvent.click(screen.getByRole('button', { name: 'New folder' }))
    await userEvent.keyboard('{Escape}')
    expect(screen.getByRole('dialog', { name: 'Create folder' })).toBeInTheDocument()
    expect(onOpenChange).not.toHaveBeenCalled()
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Save' })).toHaveAttribute('aria-busy', 'true')
  })

  it.each([
    ['Escape', async () => userEvent.keyboard('{Escape}')],
    ['cancel', async () => userEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
  ])('gives focus back to its opener when closed by %s', async (_how, close) => {
    const onOpenChange = vi.fn()
    render(<FormHarness onOpenChange={onOpenChange} />)
    const opener = screen.getByRole('button', { name: 'New folder' })
    await userEvent.click(opener)
    expect(screen.getByRole('dialog')).toContainElement(document.activeElement as HTMLElement)
    await close()
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(onOpenChange).toHaveBeenCalledWith(false)
    expect(opener).toHaveFocus()
  })

  it('can be cancelled while submit is disabled', async () => {
    render(<FormHarness submitDisabled />)
    await userEvent.click(screen.getByRole('button', { name: 'New folder' }))
    expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled()
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
  })

  it('reaches onSubmit with an empty required field: the browser does not validate', async () => {
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault())
    render(
      <FormDialog open onOpenChange={() => {}} title="Rename" onSubmit={onSubmit} submitLabel="Rename">
        <input aria-label="Name" required />
      </FormDialog>,
    )
    await userEvent.click(screen.getByRole('button', { name: 'Rename' }))
    expect(onSubmit).toHaveBeenCalledOnce()
  })

  it('shows the loading label beside a spinner while loading', () => {
    render(
      <FormDialog open onOpenChange={() => {}} title="Rename" onSubmit={() => {}} loading loadingLabel="Saving...">
        {null}
      </FormDialog>,
    )
    const submit = screen.getByRole('button', { name: 'Saving...' })
    expect(submit).toBeDisabled()
    expect(submit.querySelector('svg.animate-spin')).toHaveAttribute('aria-hidden', 'true')
  })

  it('spreads caller attributes onto the panel and the cancel button', () => {
    render(
      <FormDialog
        open
        onOpenChange={() => {}}
        title="Create folder"
        onSubmit={() => {}}
        contentAttributes={{ 'data-tour': 'folder-dialog' }}
        cancelAttributes={{ 'data-tour': 'folder-dialog-cancel' }}
      />,
    )
    expect(screen.getByRole('dialog')).toHaveAttribute('data-tour', 'folder-dialog')
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveAttribute('data-tour', 'folder-dialog-cancel')
  })
})

describe('FormDialog side-panel layout', () => {
  it('puts the form in its own card beside the side panel, on an unstyled panel', () => {
    render(
      <FormDialog
        open
        onOpenChange={() => {}}
        title="Share folder"
        onSubmit={() => {}}
        sidePanelLayout
        sidePanel={<aside aria-label="Invitations">Bulk invite</aside>}
      />,
    )
    const panel = screen.getByRole('dialog')
    expect(panel).not.toHaveClass('bg-card')
    expect(panel).toHaveClass('sm:flex-row', 'sm:max-w-3xl', 'p-0')
    const formCard = screen.getByRole('button', { name: 'Save' }).closest('.rounded-xl.bg-card')
    expect(formCard).not.toBeNull()
    expect(formCard?.nextElementSibling).toBe(screen.getByRole('complementary', { name: 'Invitations' }))
  })

  it('takes the caller’s width over the default', () => {
    render(
      <FormDialog
        open
        onOpenChange={() => {}}
        title="Settings"
        onSubmit={() => {}}
        maxWidth="sm:max-w-xl"
        className="min-h-96"
      />,
    )
    const panel = screen.getByRole('dialog')
    expect(panel).toHaveClass('sm:max-w-xl', 'min-h-96', 'bg-card')
    expect(panel).not.toHaveClass('sm:max-w-md')
  })
})

function RowHarness({ withMain }: { withMain: boolean }) {
  const [rowPresent, setRowPresent] = useState(true)
  const [open, setOpen] = useState(false)
  const page: ReactNode = (
    <>
      {rowPresent && (
        <button type="button" onClick={() => setOpen(true)}>
          Delete row
        </button>
      )}
      <ConfirmDialog
        open={open}
        onOpenChange={setOpen}
        title="Delete session?"
        onConfirm={() => {
          setRowPresent(false)
          setOpen(false)
        }}
        confirmLabel="Delete"
      />
    </>
  )
  return withMain ? (
    <main id="main-content" tabIndex={-1}>
      {page}
    </main>
  ) : (
    <div>{page}</div>
  )
}

describe('ConfirmDialog', () => {
  it('gives focus back to its opener when the caller closes it', async () => {
    function Harness() {
      const [open, setOpen] = useState(false)
      return (
        <>
          <button type="button" onClick={() => setOpen(true)}>
            Archive
          </button>
          <ConfirmDialog open={open} onOpenChange={setOpen} title="Archive folder?" onConfirm={() => setOpen(false)} />
        </>
      )
    }
    render(<Harness />)
    await userEvent.click(screen.getByRole('button', { name: 'Archive' }))
    await userEvent.click(screen.getByRole('button', { name: 'Confirm' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(screen.getByRole('button', { name: 'Archive' })).toHaveFocus()
  })

  it('gives focus to the main content when its opener was removed meanwhile', async () => {
    render(<RowHarness withMain />)
    await userEvent.click(screen.getByRole('button', { name: 'Delete row' }))
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(screen.queryByRole('button', { name: 'Delete row' })).toBeNull()
    expect(document.getElementById('main-content')).toHaveFocus()
  })

  it('leaves focus to the primitive when there is no main region either', async () => {
    render(<RowHarness withMain={false} />)
    await userEvent.click(screen.getByRole('button', { name: 'Delete row' }))
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(document.activeElement).toBe(document.body)
  })

  it('stays open when the confirm action fails, and closes only on the caller’s word', async () => {
    let failNext = true
    function Harness() {
      const [open, setOpen] = useState(true)
      const [loading, setLoading] = useState(false)
      const [error, setError] = useState('')
      const confirm = async () => {
        setLoading(true)
        try {
          if (failNext) throw new Error('Server said no')
          setOpen(false)
        } catch (caught) {
          setError((caught as Error).message)
        } finally {
          setLoading(false)
        }
      }
      return (
        <ConfirmDialog
          open={open}
          onOpenChange={setOpen}
          title="End session?"
          onConfirm={() => void confirm()}
          confirmVariant="destructive"
          loading={loading}
        >
          {error && <p role="status">{error}</p>}
        </ConfirmDialog>
      )
    }
    render(<Harness />)
    await userEvent.click(screen.getByRole('button', { name: 'Confirm' }))
    expect(await screen.findByRole('status')).toHaveTextContent('Server said no')
    expect(screen.getByRole('dialog', { name: 'End session?' })).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Confirm' })).toBeEnabled()
    failNext = false
    await userEvent.click(screen.getByRole('button', { name: 'Confirm' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
  })

  it('has no footer without a cancel label and without onConfirm', () => {
    render(<ConfirmDialog open onOpenChange={() => {}} title="Heads up" cancelLabel={null} />)
    expect(screen.getByRole('dialog')).toBeInTheDocument()
    expect(screen.queryAllByRole('button')).toEqual([])
  })

  it('with dismissal locked, a click outside reaches its target and does not close', async () => {
    const onOpenChange = vi.fn()
    const outside = vi.fn()
    render(
      <>
        <button type="button" onClick={outside}>
          Next step
        </button>
        <ConfirmDialog
          open
          onOpenChange={onOpenChange}
          title="Discard recording?"
          onConfirm={() => {}}
          dismissalLocked
        />
      </>,
    )
    await userEvent.click(screen.getByRole('button', { name: 'Next step' }))
    await userEvent.keyboard('{Escape}')
    expect(outside).toHaveBeenCalledOnce()
    expect(onOpenChange).not.toHaveBeenCalled()
    expect(screen.getByRole('dialog')).toBeInTheDocument()
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }))
    expect(onOpenChange).toHaveBeenCalledWith(false)
  })

  it('without the lock, a click outside asks to close', async () => {
    const onOpenChange = vi.fn()
    render(<ConfirmDialog open onOpenChange={onOpenChange} title="Discard recording?" onConfirm={() => {}} />)
    const overlay = document.querySelector('[data-slot=dialog-overlay]')
    expect(overlay).not.toBeNull()
    await act(async () => {
      await userEvent.pointer({ keys: '[MouseLeft]', target: overlay as Element })
    })
    expect(onOpenChange).toHaveBeenCalledWith(false)
  })
})
