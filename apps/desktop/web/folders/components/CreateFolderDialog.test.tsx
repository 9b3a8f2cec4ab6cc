import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { Toaster } from 'sonner'
import { installLayoutStubs } from '../../test/render'
import { setLogThreshold } from '../../core/logger'
import {
  callAs,
  createAccount,
  seedOrganisation,
  signInAs,
  type LocalServer,
  withLocalServer,
  type TestAccount,
} from '../../test/localServer'
import { searchStudents } from '../api/peopleApi'
import type { PendingGrant } from '../people/pendingGrants'
import { panelWidenAfterMs } from '../people/useSidePanelStage'
import { useFolderStore } from '../store/FolderStore'
import { CreateFolderDialog, type CreateFolderDialogProps } from './CreateFolderDialog'

type Confirm = CreateFolderDialogProps['onConfirm']

function Owner({ onConfirm, ...props }: Partial<CreateFolderDialogProps> & { onConfirm: Confirm }) {
  const [open, setOpen] = useState(true)
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        New folder
      </button>
      <output data-testid="open">{String(open)}</output>
      <CreateFolderDialog open={open} onOpenChange={setOpen} onConfirm={onConfirm} {...props} />
      <Toaster />
    </>
  )
}

const nameField = () => screen.getByRole('textbox', { name: 'Folder name' })
const createButton = () => screen.getByRole('button', { name: 'Create' })
const isOpen = () => screen.getByTestId('open').textContent === 'true'

beforeEach(() => {
  installLayoutStubs()
  setLogThreshold('silent')
})
afterEach(() => vi.useRealTimers())

describe('CreateFolderDialog', () => {
  it('keeps the name within 50 characters and sends it trimmed', async () => {
    const onConfirm = vi.fn<Confirm>(async () => {})
    const user = userEvent.setup({ delay: null })
    render(<Owner onConfirm={onConfirm} />)
    expect(nameField()).toHaveFocus()
    await user.type(nameField(), '   ')
    expect(createButton()).toBeDisabled()
    await user.clear(nameField())
    await user.click(nameField())
    await user.paste('x'.repeat(60))
    expect(nameField()).toHaveValue('x'.repeat(50))
    await user.clear(nameField())
    await user.paste('  Biology  ')
    expect(screen.getByText('11/50')).toBeInTheDocument()
    await user.type(nameField(), 'y'.repeat(45))
    expect(nameField()).toHaveValue(`  Biology  ${'y'.repeat(39)}`)
    expect(screen.getByText('50/50')).toBeInTheDocument()
    await user.click(createButton())
    await waitFor(() => expect(onConfirm).toHaveBeenCalledWith(`Biology  ${'y'.repeat(39)}`, false, []))
    expect(await screen.findByText('Folder created')).toBeInTheDocument()
    expect(isOpen()).toBe(false)
  })

  it('keeps the name after a failure, so Create sends it again', async () => {
    const onConfirm = vi.fn<Confirm>(async () => Promise.reject(new Error('down')))
    const user = userEvent.setup({ delay: null })
    render(<Owner onConfirm={onConfirm} />)
    await user.type(nameField(), 'Physics')
    await user.click(createButton())
    expect(await screen.findByText('Could not create folder. Please try again.')).toBeInTheDocument()
    expect(await screen.findByText('Could not create folder.')).toBeInTheDocument()
    expect(nameField()).toHaveValue('Physics')
    expect(nameField()).toHaveAttribute('aria-invalid', 'true')
    await user.click(createButton())
    await waitFor(() => expect(onConfirm).toHaveBeenCalledTimes(2))
    expect(onConfirm.mock.calls[1]?.[0]).toBe('Physics')
  })

  it('ignores every way of closing while it creates', async () => {
    let finish = () => {}
    const onConfirm = vi.fn<Confirm>(() => new Promise<void>((resolve) => (finish = resolve)))
    const user = userEvent.setup({ delay: null })
    render(<Owner onConfirm={onConfirm} />)
    await user.type(nameField(), 'Chemistry{Enter}')
    await waitFor(() => expect(screen.getByRole('button', { name: 'Creating...' })).toBeDisabled())
    await user.keyboard('{Escape}')
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeDisabled()
    expect(isOpen()).toBe(true)
    await act(async () => finish())
    expect(isOpen()).toBe(false)
  })

  it('offers no sharing to a user who is not an instructor, but passes the default on', async () => {
    const onConfirm = vi.fn<Confirm>(async () => {})
    const user = userEvent.setup({ delay: null })
    render(<Owner onConfirm={onConfirm} onSearch={searchStudents} defaultShared />)
    expect(screen.queryByRole('switch')).toBeNull()
    await user.type(nameField(), 'Shared by default{Enter}')
    await waitFor(() => expect(onConfirm).toHaveBeenCalledWith('Shared by default', true, []))
  })

  it('never widens for a switch turned on and off within 320 ms', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    render(
      <Owner onConfirm={async () => {}} isInstructor onSearch={async () => ({ students: [], nextCursor: null })} />,
    )
    const toggle = screen.getByRole('switch', { name: 'Make this folder shareable with users' })
    fireEvent.click(toggle)
    act(() => vi.advanceTimersByTime(panelWidenAfterMs - 20))
    fireEvent.click(toggle)
    act(() => vi.advanceTimersByTime(2000))
    expect(screen.getByRole('complementary')).not.toHaveAttribute('data-expanded')
    fireEvent.click(toggle)
    act(() => vi.advanceTimersByTime(panelWidenAfterMs))
    expect(screen.getByRole('complementary')).toHaveAttribute('data-expanded')
  })
})

describe('CreateFolderDialog with the local server', () => {
  let server: LocalServer
  let instructor: TestAccount
  let students: TestAccount[]

  withLocalServer((started) => (server = started))
  beforeEach(async () => {
    useFolderStore.getState().reset()
    instructor = await createAccount(server, 'Iris')
    students = [await createAccount(server, 'Sam'), await createAccount(server, 'Tia')]
    await seedOrganisation(server, [
      [instructor, 'instructor'],
      ...students.map((student) => [student, 'student'] as [TestAccount, 'student']),
    ])
    await signInAs(server, instructor)
  })

  it('creates the folder through the store, which then holds it', async () => {
    const user = userEvent.setup({ delay: null })
    render(
      <Owner onConfirm={async (name, shared) => void (await useFolderStore.getState().createFolder(name, shared))} />,
    )
    await user.type(nameField(), ' Astronomy {Enter}')
    await waitFor(() => expect(isOpen()).toBe(false))
    const [created] = useFolderStore.getState().folders
    expect(created).toMatchObject({ title: 'Astronomy', sessionCount: 0, myAccessRole: 'owner', remoteIsShared: false })
    const listed = await callAs(server, instructor, 'GET', '/self/folders/list')
    expect(listed.json.data.map((folder: { id: string }) => folder.id)).toEqual([created?.localId])
  })

  it('picks students for a shared folder and asks before throwing them away', async () => {
    const onConfirm = vi.fn<Confirm>(async () => {})
    const user = userEvent.setup({ delay: null })
    render(<Owner onConfirm={onConfirm} isInstructor onSearch={searchStudents} />)
    await user.type(nameField(), 'Seminar')
    await user.click(screen.getByRole('switch', { name: 'Make this folder shareable with users' }))
    await user.click(screen.getByRole('combobox', { name: 'Search for users...' }))
    const sam = await screen.findByRole('option', { name: 'Select Sam Person' })
    await user.click(sam)
    const panel = screen.getByRole('complementary', { name: '1 selected user' })
    expect(within(panel).getByText(students[0]!.email)).toBeInTheDocument()

    // Switching sharing off with someone chosen asks first; cancelling keeps everything.
    await user.click(screen.getByRole('switch', { name: 'Make this folder shareable with users' }))
    const question = await screen.findByRole('dialog', { name: 'Stop sharing this folder?' })
    await user.click(within(question).getByRole('button', { name: 'Cancel' }))
    expect(screen.getByRole('switch', { name: 'Make this folder shareable with users' })).toBeChecked()

    // So does closing.
    await user.click(screen.getByRole('button', { name: 'Cancel' }))
    const dismiss = await screen.findByRole('dialog', { name: 'Close without saving?' })
    await user.click(within(dismiss).getByRole('button', { name: 'Cancel' }))
    expect(isOpen()).toBe(true)

    await user.click(createButton())
    await waitFor(() => expect(onConfirm).toHaveBeenCalled())
    const [name, shared, pending] = onConfirm.mock.calls[0]!
    expect([name, shared, (pending as PendingGrant[]).map((grant) => grant.userId)]).toEqual([
      'Seminar',
      true,
      [students[0]!.id],
    ])
  })

  it('empties the chosen people when sharing is switched off, keeping the name', async () => {
    const user = userEvent.setup({ delay: null })
    render(<Owner onConfirm={async () => {}} isInstructor onSearch={searchStudents} />)
    await user.type(nameField(), 'Lab')
    await user.click(screen.getByRole('switch', { name: 'Make this folder shareable with users' }))
    await user.click(screen.getByRole('combobox', { name: 'Search for users...' }))
    await user.click(await screen.findByRole('option', { name: 'Select Tia Person' }))
    await user.click(screen.getByRole('switch', { name: 'Make this folder shareable with users' }))
    await user.click(
      within(await screen.findByRole('dialog', { name: 'Stop sharing this folder?' })).getByRole('button', {
        name: 'Stop sharing',
      }),
    )
    expect(screen.getByRole('switch', { name: 'Make this folder shareable with users' })).not.toBeChecked()
    expect(nameField()).toHaveValue('Lab')
    // Nobody is chosen now, so closing asks nothing.
    await user.click(screen.getByRole('button', { name: 'Cancel' }))
    expect(isOpen()).toBe(false)
  })
})
