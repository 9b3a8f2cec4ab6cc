import { cleanup, fireEvent, render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import type { Folder, FolderAccessRole } from '../../core/records'
import { sampleFolder } from '../../core/records/testRecords'
import { formatDateTime } from '../../ui'
import { FolderCard } from './FolderCard'
import { FolderRow, type FolderRowProps } from './FolderRow'
import { OwnerAvatarStack } from './OwnerAvatarStack'

function folder(overrides: Partial<Folder> = {}): Folder {
  return { ...sampleFolder, remoteIsShared: false, authors: [], myAccessRole: 'owner', ...overrides }
}

function callbacks() {
  return {
    onSelectChange: vi.fn(),
    onDrop: vi.fn(),
    onClick: vi.fn(),
    onOpen: vi.fn(),
    onArchive: vi.fn(),
    onRename: vi.fn(),
  }
}

type Props = Omit<FolderRowProps, keyof ReturnType<typeof callbacks>> & Partial<ReturnType<typeof callbacks>>

function renderRow(props: Partial<Props> = {}) {
  const calls = callbacks()
  const all = { folder: folder(), sessionCount: 3, selected: false, ...calls, ...props }
  render(
    <table>
      <tbody>
        <FolderRow {...all} />
      </tbody>
    </table>,
  )
  return { ...calls, ...props, row: screen.getByRole('row', { name: `${all.folder.title} folder` }) }
}

function renderCard(props: Partial<Props> = {}) {
  const calls = callbacks()
  const all = { folder: folder(), sessionCount: 3, selected: false, ...calls, ...props }
  render(<FolderCard {...all} />)
  return { ...calls, ...props, card: screen.getByLabelText(`${all.folder.title} folder`) }
}

async function menuEntries(user: ReturnType<typeof userEvent.setup>, scope: HTMLElement) {
  await user.click(within(scope).getByRole('button', { name: "More options for 'Biology'" }))
  const panel = await screen.findByRole('dialog')
  return within(panel)
    .getAllByRole('button')
    .map((button) => button.textContent)
}

describe('folder menus by access role', () => {
  it.each<[FolderAccessRole | null, boolean, string[]]>([
    ['owner', true, ['Open', 'Rename', 'Manage sharing', 'Archive']],
    ['owner', false, ['Open', 'Rename', 'Archive']],
    ['author', true, ['Open']],
    ['viewer', true, ['Open']],
    [null, true, ['Open']],
  ])('%s of a shared (%s) folder sees %j', async (myAccessRole, remoteIsShared, entries) => {
    const user = userEvent.setup()
    const { row } = renderRow({ folder: folder({ myAccessRole, remoteIsShared }), onShare: vi.fn() })
    expect(await menuEntries(user, row)).toEqual(entries)
  })

  it('offers Manage sharing only when the list gives onShare, and calls back with the id', async () => {
    const user = userEvent.setup()
    const onShare = vi.fn()
    const { row, onArchive } = renderRow({ folder: folder({ remoteIsShared: true }) })
    expect(await menuEntries(user, row)).not.toContain('Manage sharing')
    await user.click(screen.getByRole('button', { name: 'Archive' }))
    expect(onArchive).toHaveBeenCalledWith('f-1')
    cleanup()
    const shared = renderRow({ folder: folder({ remoteIsShared: true }), onShare })
    await menuEntries(user, shared.row)
    await user.click(screen.getByRole('button', { name: 'Manage sharing of this folder' }))
    expect(onShare).toHaveBeenCalledWith('f-1')
  })

  it('puts no aria-haspopup on the row’s menu trigger', () => {
    const { row } = renderRow()
    expect(within(row).getByRole('button', { name: "More options for 'Biology'" })).not.toHaveAttribute('aria-haspopup')
  })
})

describe('record here', () => {
  it.each<[string, Partial<Props>, boolean]>([
    [
      'shown to an author of a shared folder with a record column',
      { folder: folder({ remoteIsShared: true, myAccessRole: 'author' }), showRecordAction: true, onRecord: vi.fn() },
      true,
    ],
    [
      'hidden from a viewer of a shared folder',
      { folder: folder({ remoteIsShared: true, myAccessRole: 'viewer' }), showRecordAction: true, onRecord: vi.fn() },
      false,
    ],
    [
      'hidden on a shared folder without a role',
      { folder: folder({ remoteIsShared: true, myAccessRole: null }), showRecordAction: true, onRecord: vi.fn() },
      false,
    ],
    [
      'hidden in a list without the record column',
      { folder: folder({ remoteIsShared: true }), onRecord: vi.fn() },
      false,
    ],
    [
      'shown on a folder not shared, to record locally',
      { folder: folder({ myAccessRole: null }), onRecordLocally: vi.fn() },
      true,
    ],
  ])('%s', (_name, props, shown) => {
    const { row } = renderRow(props)
    expect(within(row).queryAllByRole('button', { name: 'Record here' }).length > 0).toBe(shown)
  })

  it('calls back without opening the folder, in the row and in the card', async () => {
    const user = userEvent.setup()
    const onRecordLocally = vi.fn()
    const { row, onClick } = renderRow({ onRecordLocally })
    await user.click(within(row).getByRole('button', { name: 'Record here' }))
    cleanup()
    const card = renderCard({ onRecordLocally, onClick })
    await user.click(within(card.card).getByRole('button', { name: 'Record here' }))
    expect(onRecordLocally.mock.calls).toEqual([['f-1'], ['f-1']])
    expect(onClick).not.toHaveBeenCalled()
  })
})

describe('owners', () => {
  it('shows five avatars and one for the rest', () => {
    render(<OwnerAvatarStack names={['Ada Lovelace', 'Bo', 'Cy D', 'Di', 'Ed', 'Flo Rida', 'Gus']} />)
    const group = screen.getByRole('group')
    expect(group).toHaveAccessibleName('Ada Lovelace, Bo, Cy D, Di, Ed, Flo Rida, Gus')
    const avatars = within(group).getAllByRole('button')
    expect(avatars.map((avatar) => avatar.textContent)).toEqual(['AL', 'B', 'CD', 'D', 'E', '+'])
    expect(avatars[5]).toHaveAccessibleName('Flo Rida, Gus')
  })

  it('draws nothing without names, and "?" for a blank one', () => {
    const { container } = render(<OwnerAvatarStack names={[]} />)
    expect(container).toBeEmptyDOMElement()
    render(<OwnerAvatarStack names={['  ']} />)
    expect(screen.getByRole('button')).toHaveTextContent('?')
  })

  it('uses the current user as a shared row’s last resort, while a card without sharedBy shows none', () => {
    const { row } = renderRow({ folder: folder({ remoteIsShared: true }), currentUserName: 'Mo Salah' })
    expect(within(row).getByRole('button', { name: 'Mo Salah' })).toHaveTextContent('MS')
    cleanup()
    const { card } = renderCard({ folder: folder({ remoteIsShared: true, authors: ['Ann Author'] }) })
    expect(within(card).queryByRole('group')).toBeNull()
  })
})

describe('keys and clicks', () => {
  it('row: Enter opens, Space selects, ArrowRight reaches the checkbox and buttons', async () => {
    const user = userEvent.setup()
    const { row, onClick, onSelectChange } = renderRow({ onRecordLocally: vi.fn() })
    row.focus()
    await user.keyboard('{Enter} ')
    expect(onClick).toHaveBeenCalledWith('f-1')
    expect(onSelectChange).toHaveBeenCalledWith(true)
    await user.keyboard('{ArrowRight}')
    expect(within(row).getByRole('checkbox')).toHaveFocus()
  })

  it('card: ArrowRight reaches its buttons only; Space is taken even when read-only', async () => {
    const user = userEvent.setup()
    const { card, onSelectChange } = renderCard()
    card.focus()
    await user.keyboard('{ArrowRight}')
    expect(within(card).getByRole('button', { name: "More options for 'Biology'" })).toHaveFocus()
    expect(within(card).getByRole('checkbox').tabIndex).toBe(-1)
    card.focus()
    await user.keyboard(' ')
    expect(onSelectChange).toHaveBeenCalledWith(true)
    cleanup()
    const readOnly = renderCard({ isReadOnly: true })
    readOnly.card.focus()
    expect(fireEvent.keyDown(readOnly.card, { key: ' ' })).toBe(false)
    expect(readOnly.onSelectChange).not.toHaveBeenCalled()
  })

  it('opens on a click anywhere but the checkbox, the actions cell and the menu trigger', async () => {
    const user = userEvent.setup()
    const { row, onClick } = renderRow()
    await user.click(within(row).getByRole('checkbox'))
    await user.click(within(row).getByRole('button', { name: "More options for 'Biology'" }))
    await user.keyboard('{Escape}')
    await user.click(row.lastElementChild as HTMLElement)
    expect(onClick).not.toHaveBeenCalled()
    await user.click(within(row).getByText('Biology'))
    expect(onClick).toHaveBeenCalledWith('f-1')
  })
})

describe('creation date', () => {
  it('shows the local date of a folder whose server date is empty, in the row and the card', () => {
    const local = folder({ remoteCreatedAt: '', localCreatedAt: '2024-03-02T09:30:00Z' })
    const shown = formatDateTime('2024-03-02T09:30:00Z')
    expect(within(renderRow({ folder: local }).row).getByText(shown)).toBeInTheDocument()
    cleanup()
    expect(within(renderCard({ folder: local }).card).getByText(shown)).toBeInTheDocument()
  })
})

describe('dropping sessions', () => {
  const sessionsDrag = { dataTransfer: { types: ['application/x-session-ids'] } }
  const fileDrag = { dataTransfer: { types: ['Files'] } }

  it('lights up under a drag of sessions and hands the drop to the list', () => {
    const { row, onDrop } = renderRow()
    const cell = row.children[1] as HTMLElement
    expect(fireEvent.dragOver(row, sessionsDrag)).toBe(false)
    expect(cell).toHaveClass('bg-primary/15')
    fireEvent.dragLeave(row)
    expect(cell).not.toHaveClass('bg-primary/15')
    fireEvent.dragOver(row, sessionsDrag)
    fireEvent.drop(row, sessionsDrag)
    expect(cell).not.toHaveClass('bg-primary/15')
    expect(onDrop).toHaveBeenCalledWith('f-1')
  })

  it('refuses files and other drags', () => {
    const { row, onDrop } = renderRow()
    expect(fireEvent.dragOver(row, fileDrag)).toBe(true)
    expect(row.children[1]).not.toHaveClass('bg-primary/15')
    fireEvent.drop(row, fileDrag)
    expect(onDrop).not.toHaveBeenCalled()
  })

  it('never lights up or takes a drop when read-only', () => {
    const { card, onDrop } = renderCard({ isReadOnly: true })
    expect(fireEvent.dragOver(card, sessionsDrag)).toBe(true)
    expect(card).not.toHaveClass('bg-primary/15')
    fireEvent.drop(card, sessionsDrag)
    expect(onDrop).not.toHaveBeenCalled()
  })
})
