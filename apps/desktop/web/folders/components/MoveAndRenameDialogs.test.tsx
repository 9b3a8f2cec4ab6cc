import { render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { Toaster } from 'sonner'
import { installLayoutStubs } from '../../test/render'
import { setLogThreshold } from '../../core/logger'
import type { Folder } from '../../core/records'
import { MoveToFolderDialog } from './MoveToFolderDialog'
import { RenameDialog } from './RenameDialog'

const folder = (localId: string, title: string) => ({ localId, title }) as Folder

function MoveOwner({
  folders,
  sessionCount = 2,
  onConfirm = async () => {},
  onCreateFolder = () => {},
}: {
  folders: Folder[]
  sessionCount?: number
  onConfirm?: (id: string) => Promise<void>
  onCreateFolder?: () => void
}) {
  const [open, setOpen] = useState(true)
  return (
    <>
      <output data-testid="open">{String(open)}</output>
      <MoveToFolderDialog
        open={open}
        onOpenChange={setOpen}
        folders={folders}
        sessionCount={sessionCount}
        onConfirm={onConfirm}
        onCreateFolder={onCreateFolder}
      />
      <Toaster />
    </>
  )
}

function RenameOwner({ currentName, onConfirm }: { currentName: string; onConfirm: (name: string) => Promise<void> }) {
  const [open, setOpen] = useState(true)
  return (
    <>
      <output data-testid="open">{String(open)}</output>
      <RenameDialog
        open={open}
        onOpenChange={setOpen}
        currentName={currentName}
        itemType="folder"
        onConfirm={onConfirm}
      />
      <Toaster />
    </>
  )
}

const isOpen = () => screen.getByTestId('open').textContent === 'true'

async function chooseFolder(user: ReturnType<typeof userEvent.setup>, title: string) {
  await user.click(screen.getByRole('combobox', { name: 'Destination folder' }))
  await user.click(await screen.findByRole('option', { name: title }))
}

beforeEach(() => {
  installLayoutStubs()
  setLogThreshold('silent')
})

describe('MoveToFolderDialog', () => {
  it.each([
    [1, 'Move 1 session to a folder.'],
    [3, 'Move 3 sessions to a folder.'],
    [0, 'Move 0 sessions to a folder.'],
  ])('counts %i sessions', (count, text) => {
    render(<MoveOwner folders={[folder('a', 'Alpha')]} sessionCount={count} />)
    expect(screen.getByText(text)).toBeInTheDocument()
  })

  it('moves only once a folder is chosen, and keeps the choice after a failure', async () => {
    const onConfirm = vi.fn<(id: string) => Promise<void>>(async () => Promise.reject(new Error('down')))
    const user = userEvent.setup({ delay: null })
    render(<MoveOwner folders={[folder('a', 'Alpha'), folder('b', 'Beta')]} onConfirm={onConfirm} />)
    expect(screen.getByRole('button', { name: 'Move' })).toBeDisabled()
    await chooseFolder(user, 'Beta')
    await user.click(screen.getByRole('button', { name: 'Move' }))
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to move sessions. Please try again.')
    expect(await screen.findByText('Failed to move sessions.')).toBeInTheDocument()
    expect(onConfirm).toHaveBeenCalledWith('b')
    expect(screen.getByRole('combobox', { name: 'Destination folder' })).toHaveTextContent('Beta')

    onConfirm.mockImplementation(async () => {})
    await user.click(screen.getByRole('button', { name: 'Move' }))
    expect(await screen.findByText('Sessions moved to folder')).toBeInTheDocument()
    expect(isOpen()).toBe(false)
  })

  it("offers the folders in the kit's list, not a native one, with the placeholder chosen at first", async () => {
    const user = userEvent.setup({ delay: null })
    render(<MoveOwner folders={[folder('a', 'Alpha'), folder('b', 'Beta')]} />)
    const trigger = screen.getByRole('combobox', { name: 'Destination folder' })
    expect(trigger.tagName).toBe('BUTTON')
    expect(trigger).toHaveTextContent('Select a folder...')
    expect(document.querySelector('select option')).toBeNull()
    await user.click(trigger)
    expect((await screen.findAllByRole('option')).map((option) => option.textContent)).toEqual(['Alpha', 'Beta'])
  })

  it.each([
    [1, 'Session moved to folder'],
    [3, 'Sessions moved to folder'],
  ])('says what moved in the form for %i sessions', async (count, text) => {
    const user = userEvent.setup({ delay: null })
    render(<MoveOwner folders={[folder('a', 'Alpha')]} sessionCount={count} />)
    await chooseFolder(user, 'Alpha')
    await user.click(screen.getByRole('button', { name: 'Move' }))
    expect(await screen.findByText(text)).toBeInTheDocument()
  })

  it('without folders offers only "Create folder", which closes it first', async () => {
    const order: string[] = []
    const user = userEvent.setup({ delay: null })
    render(
      <MoveToFolderDialog
        open
        onOpenChange={(open) => order.push(`open ${open}`)}
        folders={[]}
        sessionCount={1}
        onConfirm={async () => {}}
        onCreateFolder={() => order.push('create folder')}
      />,
    )
    expect(screen.getByText('No folders yet.')).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Move' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Cancel' })).toBeNull()
    await user.click(screen.getByRole('button', { name: 'Create folder' }))
    expect(order).toEqual(['open false', 'create folder'])
  })
})

describe('RenameDialog', () => {
  it.each([
    ['the same name', 'Biology', 'Biology'],
    ['the same name with spaces around it', 'Biology', '  Biology '],
  ])('closes without a call for %s', async (_, current, typed) => {
    const onConfirm = vi.fn(async () => {})
    const user = userEvent.setup({ delay: null })
    render(<RenameOwner currentName={current} onConfirm={onConfirm} />)
    await user.clear(screen.getByRole('textbox', { name: 'Name' }))
    await user.type(screen.getByRole('textbox', { name: 'Name' }), `${typed}{Enter}`)
    await waitFor(() => expect(isOpen()).toBe(false))
    expect(onConfirm).not.toHaveBeenCalled()
  })

  it('sends a name with spaces around it trimmed, and names the item in its toast', async () => {
    const onConfirm = vi.fn(async () => {})
    const user = userEvent.setup({ delay: null })
    render(<RenameOwner currentName=" Biology " onConfirm={onConfirm} />)
    expect(screen.getByRole('textbox', { name: 'Name' })).toHaveValue(' Biology ')
    await user.click(screen.getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(onConfirm).toHaveBeenCalledWith('Biology'))
    expect(await screen.findByText('Folder renamed')).toBeInTheDocument()
  })

  it('keeps Save disabled for a blank name and the typed name after a failure', async () => {
    const onConfirm = vi.fn(async () => Promise.reject(new Error('down')))
    const user = userEvent.setup({ delay: null })
    render(<RenameOwner currentName="Old" onConfirm={onConfirm} />)
    const field = screen.getByRole('textbox', { name: 'Name' })
    expect(field).toHaveFocus()
    await user.clear(field)
    await user.type(field, '   ')
    expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled()
    await user.clear(field)
    await user.paste('n'.repeat(60))
    expect((field as HTMLInputElement).value.length).toBeLessThanOrEqual(50)
    expect(screen.getByText('50/50')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not rename. Please try again.')
    expect(field).toHaveValue('n'.repeat(50))
    expect(isOpen()).toBe(true)
  })
})
