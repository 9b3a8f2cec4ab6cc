import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import type { Mock } from 'vitest'
import { installLayoutStubs } from '../../../test/render'
import type { PendingSession } from '../../../core/stores'
import type { UploadProgress } from '../../api/uploadRecords'
import { RecoverySessionList, type RecoverySessionListProps } from './RecoverySessionList'

const entry = (title: string, extra: Partial<PendingSession> = {}): PendingSession => ({
  recoveryId: `id-${title}`,
  type: 'recording',
  title,
  filename: 'recording.webm',
  mimeType: 'audio/webm',
  durationMs: 65_000,
  blobSizeBytes: 1_536,
  createdAt: Date.now(),
  ...extra,
})

type Handlers = {
  [K in 'onRecover' | 'onDiscard' | 'onDiscardAll' | 'onNavigateHome']: Mock<RecoverySessionListProps[K]>
}

function renderList(sessions: PendingSession[], props: Partial<Handlers> = {}) {
  const handlers: Handlers = {
    onRecover: vi.fn<RecoverySessionListProps['onRecover']>(async () => {}),
    onDiscard: vi.fn<RecoverySessionListProps['onDiscard']>(),
    onDiscardAll: vi.fn<RecoverySessionListProps['onDiscardAll']>(),
    onNavigateHome: vi.fn<RecoverySessionListProps['onNavigateHome']>(),
    ...props,
  }
  const view = render(<RecoverySessionList sessions={sessions} {...handlers} />)
  return { ...handlers, ...view }
}

const search = () => screen.getByRole('searchbox', { name: 'Search recovery...' })
const titles = () =>
  screen
    .queryAllByRole('row')
    .slice(1)
    .map((row) => within(row).getAllByText(/^Lecture|^Bio|^Chem/)[0]?.textContent)
const selectAll = () => screen.getByRole('checkbox', { name: 'Select all Session Recovery' })

beforeEach(() => installLayoutStubs())

describe('RecoverySessionList', () => {
  const many = Array.from({ length: 15 }, (_, n) => entry(`Lecture ${String(n + 1).padStart(2, '0')}`))

  it('selects only the page shown, keeps the selection through a search, and bulk-discards what the search hides', async () => {
    const user = userEvent.setup({ delay: null })
    const { onDiscard } = renderList([...many, entry('Biology')])
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(titles()).toEqual(['Lecture 11', 'Lecture 12', 'Lecture 13', 'Lecture 14', 'Lecture 15', 'Biology'])
    await user.click(selectAll())
    expect(screen.getByText('6 selected')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Previous page' }))
    expect(screen.getByRole('checkbox', { name: "Select session 'Lecture 01'" })).not.toBeChecked()
    expect(selectAll()).not.toBeChecked()
    expect((selectAll() as HTMLInputElement).indeterminate).toBe(true)

    await user.type(search(), 'bio')
    expect(titles()).toEqual(['Biology'])
    expect(screen.getByText('6 selected')).toBeInTheDocument()
    expect(selectAll()).toBeChecked()
    await user.click(screen.getByRole('button', { name: 'Discard' }))
    const confirm = await screen.findByRole('dialog', { name: 'Discard selected sessions?' })
    await user.click(within(confirm).getByRole('button', { name: 'Yes, discard' }))
    expect(onDiscard.mock.calls.map(([id]) => id).sort()).toEqual([
      'id-Biology',
      'id-Lecture 11',
      'id-Lecture 12',
      'id-Lecture 13',
      'id-Lecture 14',
      'id-Lecture 15',
    ])
    expect(screen.queryByText(/selected$/)).not.toBeInTheDocument()
  })

  it('discards all, whatever the search shows, offered only beside a second entry', async () => {
    const user = userEvent.setup({ delay: null })
    const { onDiscardAll, unmount } = renderList([entry('Biology 1'), entry('Biology 2'), entry('Chemistry')])
    await user.type(search(), 'BIO')
    await user.click(screen.getByRole('button', { name: 'Discard all' }))
    const confirm = await screen.findByRole('dialog', { name: 'Discard all sessions?' })
    expect(
      within(confirm).getByText('This will permanently delete all cached recording data. This cannot be undone.'),
    ).toBeInTheDocument()
    await user.click(within(confirm).getByRole('button', { name: 'Yes, discard' }))
    expect(onDiscardAll).toHaveBeenCalledTimes(1)
    unmount()
    renderList([entry('Only one')])
    expect(screen.queryByRole('button', { name: 'Discard all' })).not.toBeInTheDocument()
  })

  it('says when nothing matches, and when there is nothing at all', async () => {
    const user = userEvent.setup({ delay: null })
    const { unmount } = renderList([entry('Biology'), entry('Chemistry')])
    await user.type(search(), ' Physics')
    expect(screen.getByText('No results found.')).toBeInTheDocument()
    expect(screen.getByText("Nothing matched ' Physics'.")).toBeInTheDocument()
    unmount()
    renderList([])
    expect(screen.getByText('No sessions to recover')).toBeInTheDocument()
    expect(screen.getByText('Sessions that are interrupted mid-upload will appear here.')).toBeInTheDocument()
  })

  it('shows a row’s progress while it recovers, locks its buttons, and frees them once the recovery ends', async () => {
    const user = userEvent.setup({ delay: null })
    let report: UploadProgress = () => {}
    let end: () => void = () => {}
    // The page reports a failure itself and settles: the row only waits for it.
    const onRecover = vi.fn<RecoverySessionListProps['onRecover']>((_id: string, onProgress: UploadProgress) => {
      report = onProgress
      return new Promise<void>((resolve) => (end = resolve))
    })
    renderList([entry('Lecture', { durationMs: null, mimeType: 'video/webm' }), entry('Chemistry')], { onRecover })
    expect(screen.getByText('1.5 KB')).toBeInTheDocument()
    expect(screen.getAllByText('1.5 KB · 1:05')).toHaveLength(1)
    const recover = screen.getByRole('button', { name: 'Recover "Lecture"' })
    await user.click(recover)
    expect(recover).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Discard "Lecture"' })).toBeDisabled()
    report(1, 3)
    await waitFor(() => expect(recover).toHaveTextContent('Uploading 33%'))
    expect(screen.getByRole('progressbar', { name: 'Upload progress' })).toHaveAttribute('aria-valuenow', '33')
    end()
    await waitFor(() => expect(recover).toBeEnabled())
    expect(recover).toHaveTextContent('Recover')
    expect(screen.queryByRole('progressbar')).not.toBeInTheDocument()
  })

  it('recovers every selected entry at once, the rows showing no progress, in either view', async () => {
    const user = userEvent.setup({ delay: null })
    const { onRecover } = renderList([entry('Biology'), entry('Chemistry'), entry('Lecture')])
    await user.click(screen.getByRole('button', { name: 'Grid view' }))
    expect(screen.queryByRole('table')).not.toBeInTheDocument()
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Biology'" }))
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Lecture'" }))
    await user.click(screen.getByRole('button', { name: 'Recover' }))
    expect(onRecover.mock.calls.map(([id]) => id)).toEqual(['id-Biology', 'id-Lecture'])
    expect(screen.queryByText(/selected$/)).not.toBeInTheDocument()
  })

  it('locks the rows a recovery of the selection is sending, so no entry goes up twice', async () => {
    const user = userEvent.setup({ delay: null })
    const ends: (() => void)[] = []
    const onRecover = vi.fn<RecoverySessionListProps['onRecover']>(
      () => new Promise<void>((resolve) => ends.push(resolve)),
    )
    renderList([entry('Biology'), entry('Chemistry'), entry('Lecture')], { onRecover })
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Biology'" }))
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Lecture'" }))
    await user.click(screen.getByRole('button', { name: 'Recover' }))
    const own = (title: string) => screen.getByRole('button', { name: `Recover "${title}"` })
    for (const title of ['Biology', 'Lecture']) {
      expect(own(title)).toBeDisabled()
      expect(screen.getByRole('button', { name: `Discard "${title}"` })).toBeDisabled()
    }
    expect(screen.getByRole('button', { name: 'Discard all' })).toBeDisabled()
    expect(own('Chemistry')).toBeEnabled()
    // Selected again and sent again while the first recovery runs: refused, and so is its discard.
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Biology'" }))
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Chemistry'" }))
    expect(screen.getByRole('button', { name: 'Discard' })).toBeDisabled()
    await user.click(screen.getByRole('button', { name: 'Recover' }))
    expect(onRecover.mock.calls.map(([id]) => id)).toEqual(['id-Biology', 'id-Lecture', 'id-Chemistry'])
    for (const end of ends) end()
    await waitFor(() => expect(own('Biology')).toBeEnabled())
    expect(own('Lecture')).toBeEnabled()
  })
})
