import { screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import {
  callAs,
  createAccount,
  signInAs,
  withLocalServer,
  type LocalServer,
  type TestAccount,
} from '../../test/localServer'
import { freshListPage, openAppAt } from '../../test/routePage'

let server: LocalServer
let owner: TestAccount

withLocalServer((started) => (server = started))
beforeEach(async () => {
  freshListPage()
  owner = await createAccount(server, 'Arch')
  await signInAs(server, owner)
})

async function archivedSessions(count: number): Promise<string[]> {
  const sessions = Array.from({ length: count }, (_, index) => ({
    id: `arch-${owner.id.slice(0, 8)}-${index}`,
    title: `Old lecture ${String(index).padStart(3, '0')}`,
    owner: owner.email,
  }))
  const seeded = await server.api('POST', '/__test/seed', { sessions })
  expect(seeded.status).toBe(200)
  await Promise.all(sessions.map(({ id }) => callAs(server, owner, 'PUT', `/self/sessions/${id}/archive`, {})))
  return sessions.map(({ id }) => id)
}

describe('the archive page', () => {
  it('lists every archived session past the first hundred, and the real count of an archived folder', async () => {
    await archivedSessions(103)
    const folder = await callAs(server, owner, 'POST', '/self/folders', { title: 'Old biology', localFolderId: 'x' })
    const folderId = folder.json.data.id as string
    for (const title of ['Cells', 'Genes']) {
      const session = await callAs(server, owner, 'POST', '/self/sessions', { title })
      await callAs(server, owner, 'PUT', `/self/sessions/${session.json.data.id}`, { folderId })
    }
    await callAs(server, owner, 'PUT', `/self/folders/${folderId}/archive`, {})

    openAppAt('/archive')
    expect(await screen.findByText('104 total')).toBeInTheDocument()
    const folderRow = screen.getByRole('row', { name: /Old biology/ })
    expect(within(folderRow).getByText('2 sessions')).toBeInTheDocument()
  })

  it('restores a session: it leaves the archive and the server has it back', async () => {
    const [id] = await archivedSessions(1)
    const user = userEvent.setup({ delay: null })
    openAppAt('/archive')
    await user.click(await screen.findByRole('button', { name: "Restore session 'Old lecture 000'" }))
    expect(await screen.findByText('Session restored')).toBeInTheDocument()
    expect(await screen.findByText('Archive is empty.')).toBeInTheDocument()
    const detail = await callAs(server, owner, 'GET', `/self/sessions/${id}`)
    expect(detail.json.data.archivedAt).toBeNull()
  })

  it('checks the head box only while every folder and session of the page is selected', async () => {
    await archivedSessions(2)
    const folder = await callAs(server, owner, 'POST', '/self/folders', { title: 'Old biology', localFolderId: 'x' })
    await callAs(server, owner, 'PUT', `/self/folders/${folder.json.data.id}/archive`, {})
    const user = userEvent.setup({ delay: null })
    openAppAt('/archive')
    const head = await screen.findByRole('checkbox', { name: 'Select all Archive' })
    await user.click(head)
    expect(head).toBeChecked()
    await user.click(screen.getByRole('checkbox', { name: "Select folder 'Old biology'" }))
    expect(head).not.toBeChecked()
    expect((head as HTMLInputElement).indeterminate).toBe(true)
    await user.click(screen.getByRole('checkbox', { name: "Select folder 'Old biology'" }))
    expect(head).toBeChecked()
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Old lecture 001'" }))
    expect(head).not.toBeChecked()
  })
})
