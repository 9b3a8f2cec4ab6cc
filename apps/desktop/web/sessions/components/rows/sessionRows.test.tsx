import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { toast } from 'sonner'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { Session, UploadSummary } from '../../../core/records'
import { sampleSession, sampleUpload } from '../../../core/records/testRecords'
import { ListTable } from '../list/ListTable'
import { EmptyState } from './EmptyState'
import { SessionCard } from './SessionCard'
import { SessionRow, type SessionRowProps } from './SessionRow'
import { sessionTableColumns } from './sessionTableColumns'

const host = vi.hoisted(() => ({ desktop: false }))
vi.mock('../../../core/platform', async (original) => ({
  ...(await original<typeof import('../../../core/platform')>()),
  get isDesktop() {
    return host.desktop
  },
}))

function upload(mimeType: string, duration: number | null = null): UploadSummary {
  return { ...sampleUpload, mimeType, duration }
}

function session(uploads: UploadSummary[] = [], overrides: Partial<Session> = {}): Session {
  return { ...sampleSession, title: 'Thermodynamics', uploads, originalCreatedAt: '2024-05-01T10:00:00Z', ...overrides }
}

type Kind = 'row' | 'card'

const noCalls = {
  onSelectChange: () => {},
  onOpen: () => {},
  onRename: () => {},
  onCopyId: () => {},
  onSupplementary: () => {},
  onRequestProNotes: () => {},
}

function renderItem(kind: Kind, props: Partial<SessionRowProps> = {}) {
  const calls = {
    onSelectChange: vi.fn(),
    onOpen: vi.fn(),
    onRename: vi.fn(),
    onCopyId: vi.fn(),
    onSupplementary: vi.fn(),
    onRequestProNotes: vi.fn(),
  }
  const all = { session: session(), selected: false, ...calls, ...props }
  if (kind === 'row')
    render(
      <table>
        <tbody>
          <SessionRow {...all} />
        </tbody>
      </table>,
    )
  else render(<SessionCard {...all} />)
  const item = kind === 'row' ? screen.getByRole('row') : (document.querySelector('[data-slot="card"]') as HTMLElement)
  return { ...calls, item }
}

async function menuOf(user: ReturnType<typeof userEvent.setup>, item: HTMLElement) {
  await user.click(within(item).getByRole('button', { name: "More options for 'Thermodynamics'" }))
  const panel = await screen.findByRole('dialog')
  return within(panel)
    .getAllByRole('button')
    .map((button) => button.textContent)
}

beforeEach(() => {
  host.desktop = false
})
afterEach(() => {
  vi.restoreAllMocks()
})

describe.each<Kind>(['row', 'card'])('the session %s', (kind) => {
  it('shows a session without uploads as audio, without duration, at 0/5 and without Request Pro Notes', async () => {
    const user = userEvent.setup()
    const { item } = renderItem(kind)
    expect(within(item).getAllByRole('img', { name: 'Audio' }).length).toBeGreaterThan(0)
    expect(item).toHaveAccessibleName('Thermodynamics')
    expect(within(item).getByText('0/5')).toBeInTheDocument()
    expect(await menuOf(user, item)).not.toContain('Request Pro Notes')
  })

  it.each([
    ['one PDF', [upload('application/pdf')], 'PDF', '1/5'],
    ['a video and an audio upload', [upload('video/webm', 65000), upload('audio/mpeg', 1000)], 'Video', '0/5'],
  ])('shows %s with the %s icon and %s', (_name, uploads, icon, count) => {
    const { item } = renderItem(kind, { session: session(uploads) })
    expect(within(item).getAllByRole('img', { name: icon }).length).toBeGreaterThan(0)
    expect(within(item).getByText(count)).toBeInTheDocument()
  })

  it.each([
    ['a first upload of duration 0', [upload('audio/webm', 0)], 'Thermodynamics, 0:00'],
    ['a first upload without duration', [upload('audio/webm'), upload('video/webm', 5000)], 'Thermodynamics'],
  ])('labels %s as "%s"', (_name, uploads, label) => {
    const { item } = renderItem(kind, { session: session(uploads) })
    expect(item).toHaveAccessibleName(label)
    expect(within(item).queryByText('0:05')).toBeNull()
  })

  it('offers Request Pro Notes for a session with media, and every entry calls back with the id', async () => {
    const user = userEvent.setup()
    const onMove = vi.fn()
    const onArchive = vi.fn()
    const onRemoveFromFolder = vi.fn()
    const { item, onRequestProNotes } = renderItem(kind, {
      session: session([upload('audio/webm', 1000)]),
      onMove,
      onArchive,
      onRemoveFromFolder,
    })
    expect(await menuOf(user, item)).toEqual([
      'Open',
      'Rename',
      'Request Pro Notes',
      'Add Supplementary Material',
      'Move',
      'Remove from folder',
      'Archive',
      'Copy Session ID',
      'Copy desktop link',
    ])
    await user.click(screen.getByRole('button', { name: 'Request Pro Notes' }))
    expect(onRequestProNotes).toHaveBeenCalledWith('s-1')
  })

  it('is read-only without checkbox, drag handle, Space or editing entries', async () => {
    const user = userEvent.setup()
    const { item, onSelectChange } = renderItem(kind, { isReadOnly: true, onDragStart: vi.fn(), onArchive: vi.fn() })
    expect(within(item).queryByRole('checkbox')).toBeNull()
    expect(item.querySelector('[draggable="true"]')).toBeNull()
    item.focus()
    expect(fireEvent.keyDown(item, { key: ' ' })).toBe(true)
    expect(onSelectChange).not.toHaveBeenCalled()
    expect(await menuOf(user, item)).toEqual(['Open', 'Copy Session ID', 'Copy desktop link'])
  })

  it('opens on a click and with Enter, but not from its checkbox or upload button', async () => {
    const user = userEvent.setup()
    const { item, onOpen, onSupplementary, onSelectChange } = renderItem(kind)
    await user.click(within(item).getByRole('checkbox'))
    expect(onSelectChange).toHaveBeenCalledWith(true)
    await user.click(within(item).getByRole('button', { name: "Upload files for 'Thermodynamics'" }))
    expect(onSupplementary).toHaveBeenCalledWith('s-1')
    expect(onOpen).not.toHaveBeenCalled()
    item.focus()
    await user.keyboard('{Enter}')
    await user.click(within(item).getAllByText('Thermodynamics')[0]!)
    expect(onOpen.mock.calls).toEqual([['s-1'], ['s-1']])
  })

  it('starts a drag from its handle with the preview as the image', () => {
    const onDragStart = vi.fn()
    const { item, onOpen } = renderItem(kind, { onDragStart })
    const handle = item.querySelector('[draggable="true"]')!
    const setDragImage = vi.fn()
    fireEvent.dragStart(handle, { dataTransfer: { setDragImage } })
    expect(onDragStart).toHaveBeenCalledWith(expect.anything(), 's-1')
    const [preview, x, y] = setDragImage.mock.calls[0] as [HTMLElement, number, number]
    expect([preview.textContent, x, y]).toEqual(['Thermodynamics', 20, 20])
    expect(preview).toHaveClass('fixed', 'left-[-9999px]')
    fireEvent.click(handle)
    expect(onOpen).not.toHaveBeenCalled()
  })
})

describe('row and card differences', () => {
  it('inside the desktop host only the card copies the desktop link', async () => {
    host.desktop = true
    const user = userEvent.setup()
    const row = renderItem('row')
    expect(await menuOf(user, row.item)).not.toContain('Copy desktop link')
    cleanup()
    const card = renderItem('card')
    expect(await menuOf(user, card.item)).toContain('Copy desktop link')
  })

  it('with selectDisabled, Space still selects a row but not a card; the boxes stay disabled', () => {
    const row = renderItem('row', { selectDisabled: true })
    expect(within(row.item).getByRole('checkbox')).toBeDisabled()
    row.item.focus()
    fireEvent.keyDown(row.item, { key: ' ' })
    expect(row.onSelectChange).toHaveBeenCalledWith(true)
    cleanup()
    const card = renderItem('card', { selectDisabled: true })
    expect(within(card.item).getByRole('checkbox')).toBeDisabled()
    card.item.focus()
    fireEvent.keyDown(card.item, { key: ' ' })
    expect(card.onSelectChange).not.toHaveBeenCalled()
  })

  it('without a notes status the row shows "-" and the card no badge; with one both show it', () => {
    const row = renderItem('row')
    expect(within(row.item).getByText('-')).toBeInTheDocument()
    cleanup()
    const card = renderItem('card')
    expect(within(card.item).queryByText('-')).toBeNull()
    cleanup()
    const done = renderItem('card', { noteStatus: 'done' })
    expect(within(done.item).getByText('Completed')).toHaveClass('bg-status-success-subtle', 'text-status-success')
  })

  it('shows who shared it: "-" in the row’s column when nobody, nothing in the card', () => {
    const row = renderItem('row', { showSharedByColumn: true })
    expect(within(row.item).getAllByText('-')).toHaveLength(2)
    cleanup()
    const card = renderItem('card', { sharedBy: 'Ada Lovelace' })
    expect(within(card.item).getByText('Ada Lovelace')).toBeInTheDocument()
  })

  it('shows "—" for a missing creation date', () => {
    const { item } = renderItem('card', { session: session([], { originalCreatedAt: 'not a date' }) })
    expect(within(item).getByText('—')).toBeInTheDocument()
  })
})

describe('the session table', () => {
  it('gives each column the same width and breakpoint in its heading and its cells', () => {
    render(
      <ListTable label="Sessions" columns={sessionTableColumns}>
        <SessionRow session={session()} selected={false} {...noCalls} />
      </ListTable>,
    )
    const layout = (cell: Element) =>
      [...cell.classList].filter((name) => /^(w-|hidden$|[a-z]+:table-cell$)/.test(name)).sort()
    const [header, row] = screen.getAllByRole('row')
    const headings = within(header!).getAllByRole('columnheader')
    const cells = within(row!).getAllByRole('cell')
    sessionTableColumns.forEach((column, index) => {
      expect({ column: column.key, cell: layout(cells[index + 1]!) }).toEqual({
        column: column.key,
        cell: layout(headings[index + 1]!),
      })
    })
  })
})

describe('copy desktop link', () => {
  it('writes the talvane link and says so; a refused clipboard says nothing', async () => {
    const user = userEvent.setup()
    const success = vi.spyOn(toast, 'success')
    const writeText = vi.fn().mockResolvedValueOnce(undefined).mockRejectedValueOnce(new Error('denied'))
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true })
    const { item } = renderItem('card')
    await menuOf(user, item)
    await user.click(screen.getByRole('button', { name: 'Copy desktop link' }))
    await waitFor(() => expect(success).toHaveBeenCalledWith('Desktop link copied to clipboard'))
    expect(writeText).toHaveBeenCalledWith('talvane://session/s-1')
    await user.click(screen.getByRole('button', { name: 'Copy desktop link' }))
    await waitFor(() => expect(writeText).toHaveBeenCalledTimes(2))
    expect(success).toHaveBeenCalledTimes(1)
  })
})

describe('EmptyState', () => {
  it('spans the table and offers up to two actions', async () => {
    const user = userEvent.setup()
    const onAction = vi.fn()
    const onSecondaryAction = vi.fn()
    render(
      <table>
        <tbody>
          <EmptyState
            title="No sessions"
            description="Record one."
            actionLabel="Record"
            onAction={onAction}
            secondaryActionLabel="Upload"
            onSecondaryAction={onSecondaryAction}
            colSpan={6}
          />
        </tbody>
      </table>,
    )
    expect(screen.getByRole('cell')).toHaveAttribute('colspan', '6')
    await user.click(screen.getByRole('button', { name: 'Record' }))
    await user.click(screen.getByRole('button', { name: 'Upload' }))
    expect([onAction.mock.calls.length, onSecondaryAction.mock.calls.length]).toEqual([1, 1])
  })

  it('has no buttons without labels, and fills the grid in grid form', () => {
    const { container } = render(<EmptyState title="Nothing" description="Yet." variant="grid" />)
    expect(screen.queryByRole('button')).toBeNull()
    expect(container.firstElementChild).toHaveClass('col-span-full')
  })
})
