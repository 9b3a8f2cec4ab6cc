import { render, screen, waitFor, within } from '@testing-library/react'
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
import { grantFolderAccess, loadFolderAccess, revokeFolderAccess } from '../api/accessApi'
import { searchCollaborators } from '../api/peopleApi'
import { CollaboratorsDialog } from './CollaboratorsDialog'

let server: LocalServer
let owner: TestAccount
let colleagues: TestAccount[]
let student: TestAccount
let folderId: string

withLocalServer((started) => (server = started))
beforeEach(async () => {
  installLayoutStubs()
  setLogThreshold('silent')
  owner = await createAccount(server, 'Olga', 'Owner')
  colleagues = [await createAccount(server, 'Xena', 'Colleague'), await createAccount(server, 'Yuri', 'Colleague')]
  student = await createAccount(server, 'Stan', 'Student')
  await seedOrganisation(server, [
    [owner, 'instructor'],
    [colleagues[0]!, 'instructor'],
    [colleagues[1]!, 'instructor'],
    [student, 'student'],
  ])
  await signInAs(server, owner)
  folderId = (await callAs(server, owner, 'POST', '/self/folders', { title: 'Shared physics', localFolderId: 'x' }))
    .json.data.id
  await callAs(server, owner, 'POST', `/self/folders/${folderId}/access`, { grants: [{ userId: student.id }] })
})
afterEach(() => vi.restoreAllMocks())

function Owner() {
  const [open, setOpen] = useState(true)
  return (
    <>
      <output data-testid="open">{String(open)}</output>
      <CollaboratorsDialog
        open={open}
        onToggleDialog={setOpen}
        folderId={folderId}
        folderTitle="Shared physics"
        onLoadAccess={(id) => loadFolderAccess(id, 'author')}
        onGrantAccess={(id, grants) => grantFolderAccess(id, grants, 'author')}
        onRevokeAccess={revokeFolderAccess}
        onSearch={searchCollaborators}
      />
      <Toaster />
    </>
  )
}

/** The bodies of the grant calls that reach the network. */
function grantBodies() {
  const bodies: unknown[] = []
  const real = globalThis.fetch
  vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
    if (init?.method === 'POST' && String(input).endsWith('/access')) bodies.push(JSON.parse(String(init.body)))
    return real(input, init)
  })
  return bodies
}

async function authors(): Promise<string[]> {
  const answer = await callAs(server, owner, 'GET', `/self/folders/${folderId}/access?role=author`)
  return (answer.json.data.grants as { userId: string }[]).map((grant) => grant.userId)
}

describe('CollaboratorsDialog with the local server', () => {
  it('explains collaborators, offers no invitations, and resends the same grants after a refusal', async () => {
    const bodies = grantBodies()
    const user = userEvent.setup({ delay: null })
    render(<Owner />)
    const dialog = await screen.findByRole('dialog', { name: 'Manage collaborators' })
    expect(within(dialog).getByText(/Collaborators can manage this folder/)).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Bulk upload' })).toBeNull()
    expect(screen.getByRole('complementary', { name: '0 selected instructors' })).toBeInTheDocument()

    await user.click(screen.getByRole('combobox', { name: 'Search for users...' }))
    await user.click(await screen.findByRole('option', { name: 'Select Xena Colleague' }))
    await user.click(await screen.findByRole('option', { name: 'Select Yuri Colleague' }))
    // Yuri stops being an instructor before the save.
    await seedOrganisation(server, [
      [owner, 'instructor'],
      [colleagues[0]!, 'instructor'],
      [colleagues[1]!, 'student'],
      [student, 'student'],
    ])
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(
      await screen.findByText(
        'Some collaborators could not be added. Check they are instructors in your organization.',
      ),
    ).toBeInTheDocument()
    expect(await authors()).toEqual([colleagues[0]!.id])

    await user.click(screen.getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(bodies).toHaveLength(2))
    expect(bodies[1]).toEqual(bodies[0])
    expect(bodies[0]).toEqual({
      grants: [{ userId: colleagues[0]!.id }, { userId: colleagues[1]!.id }],
      role: 'author',
    })
    expect(screen.getByTestId('open')).toHaveTextContent('true')
  })

  it('only revokes when collaborators are only taken away', async () => {
    for (const colleague of colleagues)
      await callAs(server, owner, 'POST', `/self/folders/${folderId}/access`, {
        grants: [{ userId: colleague.id }],
        role: 'author',
      })
    const bodies = grantBodies()
    const user = userEvent.setup({ delay: null })
    render(<Owner />)
    await screen.findByRole('button', { name: 'Remove Xena Colleague' })
    await user.click(screen.getByRole('button', { name: 'Remove Xena Colleague' }))
    await user.click(screen.getByRole('button', { name: 'Remove Yuri Colleague' }))
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(await screen.findByText('Collaborators updated')).toBeInTheDocument()
    expect(bodies).toEqual([])
    expect(await authors()).toEqual([])
    expect(screen.getByTestId('open')).toHaveTextContent('false')
  })
})
