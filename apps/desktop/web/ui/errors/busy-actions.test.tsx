import { useState } from 'react'
import { render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { BusyButton } from './busy-button'
import { runAsyncAction } from './run-async-action'

describe('runAsyncAction', () => {
  it('resolves when the action rejects, after one onError and the pending id back to null', async () => {
    const pending: (string | null)[] = []
    const onError = vi.fn()
    const failure = new Error('disk full')
    await expect(
      runAsyncAction(
        'notes-pdf',
        () => Promise.reject(failure),
        (id) => pending.push(id),
        onError,
      ),
    ).resolves.toBeUndefined()
    expect(onError).toHaveBeenCalledExactlyOnceWith(failure)
    expect(pending).toEqual(['notes-pdf', null])
  })

  it('does not call onError when the action succeeds', async () => {
    const onError = vi.fn()
    const setPending = vi.fn()
    await runAsyncAction('notes-docx', async () => 'done', setPending, onError)
    expect(onError).not.toHaveBeenCalled()
    expect(setPending.mock.calls).toEqual([['notes-docx'], [null]])
  })
})

describe('an export menu of BusyButtons', () => {
  function deferred() {
    let reject: (error: Error) => void = () => {}
    const promise = new Promise<void>((_resolve, rejectPromise) => {
      reject = rejectPromise
    })
    return { promise, reject }
  }

  function ExportMenu({
    exportNotes,
    onError,
  }: {
    exportNotes: () => Promise<void>
    onError: (error: unknown) => void
  }) {
    const [pending, setPending] = useState<string | null>(null)
    const items = [
      { id: 'notes-pdf', label: 'Notes as PDF', action: exportNotes },
      { id: 'transcript-pdf', label: 'Transcript as PDF', action: async () => {} },
    ]
    return (
      <>
        {items.map((item) => (
          <BusyButton
            key={item.id}
            label={item.label}
            busyLabel="Exporting…"
            busy={pending === item.id}
            disabled={pending !== null}
            onClick={() => void runAsyncAction(item.id, item.action, setPending, onError)}
          />
        ))}
      </>
    )
  }

  it('disables every button while one runs and frees them all after a failure', async () => {
    const run = deferred()
    const onError = vi.fn()
    render(<ExportMenu exportNotes={() => run.promise} onError={onError} />)
    await userEvent.click(screen.getByRole('button', { name: 'Notes as PDF' }))

    const running = screen.getByRole('button', { name: 'Exporting…' })
    expect(running).toHaveAttribute('aria-busy', 'true')
    expect(running).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Transcript as PDF' })).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Transcript as PDF' })).toHaveAttribute('aria-busy', 'false')

    run.reject(new Error('write failed'))
    await waitFor(() => expect(screen.getByRole('button', { name: 'Notes as PDF' })).toBeEnabled())
    expect(screen.getByRole('button', { name: 'Transcript as PDF' })).toBeEnabled()
    expect(onError).toHaveBeenCalledOnce()
  })
})
