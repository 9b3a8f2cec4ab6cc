import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { installLayoutStubs } from '../../test/render'
import { setLogThreshold } from '../../core/logger'
import { callAs, seedOrganisation, type LocalServer, withLocalServer } from '../../test/localServer'
import { loadFolderAccess } from '../api/accessApi'
import { spreadsheetFile, templateHeader } from '../invitations/testing'
import { grantThenShare } from '../sharing/grantThenShare'
import { grantedIds, sharingScene, type SharingScene } from '../testing/sharingScene'
import { ShareOwner } from '../testing/ShareOwner'

let server: LocalServer
let scene: SharingScene

withLocalServer((started) => (server = started))
beforeEach(async () => {
  installLayoutStubs()
  setLogThreshold('silent')
  scene = await sharingScene(server, ['Ann', 'Ben', 'Cal'])
})
afterEach(async () => {
  vi.restoreAllMocks()
  await server.api('DELETE', '/__test/faults')
})

const [ann, ben] = [0, 1]
const nameOf = (index: number) => `${scene.students[index]!.firstName} Student`
const isOpen = () => screen.getByTestId('open').textContent === 'true'
const panel = () => document.querySelector('aside') as HTMLElement
// The third cell of each person's row; the empty table has one cell across.
const panelEmails = () =>
  [...panel().querySelectorAll('tbody tr')].flatMap((row) => row.querySelectorAll('td')[2]?.textContent ?? [])
const save = () => screen.getByRole('button', { name: 'Save' })

async function grant(index: number) {
  await callAs(server, scene.instructor, 'POST', `/self/folders/${scene.folderId}/access`, {
    grants: [{ userId: scene.students[index]!.id }],
  })
}

async function choose(user: ReturnType<typeof userEvent.setup>, index: number) {
  await user.click(screen.getByRole('combobox', { name: 'Search for users...' }))
  await user.click(await screen.findByRole('option', { name: `Select ${nameOf(index)}` }))
}

async function loaded() {
  await waitFor(() => expect(screen.getByRole('dialog', { name: 'Manage sharing' })).toBeInTheDocument())
  // Save stays disabled while the grants load and while nothing differs.
  await waitFor(() => expect(save()).toBeDisabled())
}

describe('ShareFolderDialog with the local server', () => {
  it('grants one person, keeps a refused one pending, and reloads to what the server holds', async () => {
    const user = userEvent.setup({ delay: null })
    render(<ShareOwner folderId={scene.folderId} />)
    await loaded()
    await choose(user, ann)
    await choose(user, ben)
    // Ben leaves the organisation before the save.
    await seedOrganisation(server, [[scene.students[ben]!, 'student']])
    await user.click(save())
    expect(
      await screen.findByText('Some users could not be added. Check they are in your organisation.'),
    ).toBeInTheDocument()
    expect(await grantedIds(server, scene)).toEqual([scene.students[ann]!.id])
    await waitFor(() => expect(panelEmails()).toEqual([scene.students[ann]!.email, scene.students[ben]!.email]))
    expect(isOpen()).toBe(true)
    // Only Ben still differs from the server.
    expect(save()).toBeEnabled()
  })

  it('counts a revocation whose access is already gone as done', async () => {
    await grant(ann)
    await grant(ben)
    const user = userEvent.setup({ delay: null })
    render(<ShareOwner folderId={scene.folderId} />)
    await waitFor(() => expect(panelEmails()).toHaveLength(2))
    await user.click(screen.getByRole('button', { name: `Remove ${nameOf(ann)}` }))
    await user.click(screen.getByRole('button', { name: `Remove ${nameOf(ben)}` }))
    await callAs(
      server,
      scene.instructor,
      'DELETE',
      `/self/folders/${scene.folderId}/access/${scene.students[ann]!.id}`,
    )
    await user.click(save())
    expect(await screen.findByText('Sharing updated')).toBeInTheDocument()
    expect(isOpen()).toBe(false)
    expect(await grantedIds(server, scene)).toEqual([])
  })

  it('marks a revocation that failed and tries it again at the next save', async () => {
    await grant(ann)
    const user = userEvent.setup({ delay: null })
    render(<ShareOwner folderId={scene.folderId} />)
    await waitFor(() => expect(panelEmails()).toHaveLength(1))
    await user.click(screen.getByRole('button', { name: `Remove ${nameOf(ann)}` }))
    const path = `/self/folders/${scene.folderId}/access/${scene.students[ann]!.id}`
    await server.api('POST', '/__test/faults', { method: 'DELETE', path, status: 500 })
    await user.click(save())
    expect(
      await screen.findByText('Some users could not be added due to a server error. Please try again.'),
    ).toBeInTheDocument()
    expect(panelEmails()).toEqual([])
    await user.click(screen.getByRole('combobox', { name: 'Search for users...' }))
    const option = await screen.findByRole('option', { name: `Select ${nameOf(ann)}` })
    expect(within(option).getByText('Failed')).toBeInTheDocument()
    await user.keyboard('{Escape}')
    await user.click(save())
    expect(await screen.findByText('Sharing updated')).toBeInTheDocument()
    expect(await grantedIds(server, scene)).toEqual([])
  })

  it('says an archived folder cannot be shared and revokes nothing', async () => {
    await grant(ann)
    await callAs(server, scene.instructor, 'PUT', `/self/folders/${scene.folderId}/archive`, {})
    const deletes: string[] = []
    const real = globalThis.fetch
    vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
      if (init?.method === 'DELETE') deletes.push(String(input))
      return real(input, init)
    })
    const user = userEvent.setup({ delay: null })
    render(<ShareOwner folderId={scene.folderId} />)
    await waitFor(() => expect(panelEmails()).toHaveLength(1))
    await user.click(screen.getByRole('button', { name: `Remove ${nameOf(ann)}` }))
    await choose(user, ben)
    await user.click(save())
    expect(await screen.findByText('This folder is archived and cannot be shared.')).toBeInTheDocument()
    expect(deletes).toEqual([])
    expect(await grantedIds(server, scene)).toEqual([scene.students[ann]!.id])
    expect(isOpen()).toBe(true)
  })

  it('keeps people added while the grants were loading', async () => {
    await grant(ann)
    let release = () => {}
    const gate = new Promise<void>((resolve) => (release = resolve))
    const user = userEvent.setup({ delay: null })
    render(<ShareOwner folderId={scene.folderId} onLoadAccess={async (id) => gate.then(() => loadFolderAccess(id))} />)
    await choose(user, ben)
    await act(async () => release())
    await waitFor(() => expect(panelEmails()).toEqual([scene.students[ann]!.email, scene.students[ben]!.email]))
    await user.click(save())
    expect(await screen.findByText('Sharing updated')).toBeInTheDocument()
    expect(await grantedIds(server, scene)).toEqual([scene.students[ann]!.id, scene.students[ben]!.id].sort())
  })

  it('invites the three valid people of a spreadsheet and adds them to the pending set', async () => {
    const user = userEvent.setup({ delay: null })
    render(<ShareOwner folderId={scene.folderId} />)
    await loaded()
    await user.click(screen.getByRole('button', { name: 'Bulk upload' }))
    const bulk = await screen.findByRole('dialog', { name: 'Bulk invite users' })
    const file = await spreadsheetFile({
      Students: [
        templateHeader,
        ['Dora', 'New', 'dora.new@example.com'],
        ['Eli', 'New', 'ELI.NEW@example.com '],
        ['', 'Nameless', 'nameless@example.com'],
        ['Fay', 'New', 'fay.new@example.com'],
      ],
    })
    await user.upload(within(bulk).getByLabelText('Upload spreadsheet'), file)
    expect(await within(bulk).findByText('3 users ready')).toBeInTheDocument()
    expect(within(bulk).getByText('1 row skipped')).toBeInTheDocument()
    expect(within(bulk).getByRole('img', { name: 'First name missing' })).toBeInTheDocument()
    await user.click(within(bulk).getByRole('button', { name: 'Send 3 invites' }))
    expect(await within(bulk).findByText('3 users invited successfully')).toBeInTheDocument()
    await user.click(within(bulk).getByRole('button', { name: 'Done' }))

    const invited = ['dora.new@example.com', 'eli.new@example.com', 'fay.new@example.com']
    await waitFor(() => expect(panelEmails()).toEqual(invited))
    await user.click(save())
    expect(await screen.findByText('Sharing updated')).toBeInTheDocument()
    const grants = await callAs(server, scene.instructor, 'GET', `/self/folders/${scene.folderId}/access`)
    expect(grants.json.data.grants.map((entry: { email: string }) => entry.email).sort()).toEqual(invited)
  })

  it('says so when the folder could not be shared after the grants, and tries again at the next save', async () => {
    const user = userEvent.setup({ delay: null })
    render(
      <ShareOwner
        folderId={scene.folderId}
        onGrantAccess={async (id, grants) => (await grantThenShare(id, grants, { alreadyShared: false })).response}
      />,
    )
    await loaded()
    await choose(user, ann)
    await server.api('POST', '/__test/faults', { method: 'PUT', path: `/self/folders/${scene.folderId}`, status: 500 })
    await user.click(save())
    expect(
      await screen.findByText('Access was saved, but the folder could not be marked as shared. Please try again.'),
    ).toBeInTheDocument()
    expect(await grantedIds(server, scene)).toEqual([scene.students[ann]!.id])
    expect(isOpen()).toBe(true)
    await user.click(save())
    expect(await screen.findByText('Sharing updated')).toBeInTheDocument()
    expect(isOpen()).toBe(false)
  })
})

describe('grantThenShare', () => {
  it('shares an unshared folder only when someone was granted', async () => {
    const puts: string[] = []
    const real = globalThis.fetch
    vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
      if (init?.method === 'PUT') puts.push(new URL(String(input)).pathname)
      return real(input, init)
    })
    const refused = await grantThenShare(scene.folderId, [{ userId: scene.instructor.id }], { alreadyShared: false })
    expect(refused).toMatchObject({ sharedNow: false, response: { results: [{ result: 'not_eligible' }] } })
    expect(puts).toEqual([])
    const granted = await grantThenShare(scene.folderId, [{ userId: scene.students[ann]!.id }], {
      alreadyShared: false,
    })
    expect(granted.sharedNow).toBe(true)
    expect(puts).toEqual([`/self/folders/${scene.folderId}`])
  })
})
