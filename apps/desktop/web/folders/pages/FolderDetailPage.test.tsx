import '../../uploads/testing/nodeBlobs'
import { screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { toast } from 'sonner'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { Session } from '../../core/records'
import {
  callAs,
  createAccount,
  seedOrganisation,
  signInAs,
  withLocalServer,
  type LocalServer,
  type TestAccount,
} from '../../test/localServer'
import { freshListPage, openAppAt } from '../../test/routePage'
import { uploadRecording } from '../../uploads'
import { mergeFolderUploads } from './folderUploads'

let server: LocalServer
let owner: TestAccount
withLocalServer((started) => (server = started))

beforeEach(async () => {
  freshListPage()
  owner = await createAccount(server, 'Olive', 'Owner')
  await signInAs(server, owner)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await server.api('DELETE', '/__test/faults')
})

let seeded = 0
async function seedSessions(count: number, prefix = 'Lecture'): Promise<string[]> {
  const sessions = Array.from({ length: count }, (_, index) => ({
    id: `seeded-${(seeded += 1)}`,
    owner: owner.email,
    title: `${prefix} ${index + 1}`,
  }))
  const answer = await server.api('POST', '/__test/seed', { sessions })
  expect(answer.status).toBe(200)
  return sessions.map((session) => session.id)
}

async function folderHolding(title: string, sessionIds: string[]): Promise<string> {
  const folder = await callAs(server, owner, 'POST', '/self/folders', { title, localFolderId: 'x' })
  const folderId = folder.json.data.id as string
  for (const id of sessionIds) await callAs(server, owner, 'PUT', `/self/sessions/${id}`, { folderId })
  return folderId
}

/** An upload of the owner's, as the upload flows create it; listed at once, stored or not. */
async function addUpload(
  sessionId: string,
  {
    mimeType,
    name,
    duration = null,
    type = 'qv-supplementary',
  }: { mimeType: string; name: string; duration?: number | null; type?: string },
) {
  const answer = await callAs(server, owner, 'POST', '/self/uploads', {
    sessionId,
    type,
    duration,
    mimeType,
    fileExtension: mimeType.split('/')[1],
    multipart: true,
    fileSize: 5,
    title: name,
  })
  expect(answer.status, JSON.stringify(answer.json)).toBe(201)
}

const sessionRow = (title: string) => screen.findByRole('row', { name: new RegExp(`^${title}\\b`) })

describe('the uploads of a folder page', () => {
  it('show a student in an instructor’s shared folder each session’s files and media facts', async () => {
    const user = userEvent.setup({ delay: null })
    const student = await createAccount(server, 'Stella', 'Student')
    await seedOrganisation(server, [
      [owner, 'instructor'],
      [student, 'student'],
    ])
    const [cells, genetics] = await seedSessions(2, 'Topic')
    const folderId = await folderHolding('Shared biology', [cells!, genetics!])
    await addUpload(cells!, { mimeType: 'audio/wav', duration: 65_000, type: 'qv-desktop-recording', name: 'talk' })
    await addUpload(cells!, { mimeType: 'application/pdf', name: 'handout' })
    await addUpload(genetics!, { mimeType: 'application/pdf', name: 'reading' })
    await addUpload(genetics!, { mimeType: 'text/plain', name: 'notes' })
    expect((await callAs(server, owner, 'PUT', `/self/folders/${folderId}`, { isShared: true })).status).toBe(200)
    const grant = await callAs(server, owner, 'POST', `/self/folders/${folderId}/access`, {
      grants: [{ userId: student.id }],
      role: 'viewer',
    })
    expect(grant.status).toBe(200)

    await signInAs(server, student)
    openAppAt(`/folder/${folderId}`)
    const withRecording = await screen.findByRole('row', { name: 'Topic 1, 1:05' })
    expect(within(withRecording).getByText('1/5')).toBeInTheDocument()
    expect(within(await sessionRow('Topic 2')).getByText('2/5')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: "Upload files for 'Topic 2'" }))
    const dialog = await screen.findByRole('dialog', { name: 'Supplementary Materials' })
    expect(within(dialog).getByText('reading')).toBeInTheDocument()
    expect(within(dialog).getByText('notes')).toBeInTheDocument()
  })

  it('let a collaborator order professional notes, priced, for the owner’s recording in a shared folder', async () => {
    const user = userEvent.setup({ delay: null })
    const success = vi.spyOn(toast, 'success')
    const author = await createAccount(server, 'Cora', 'Collaborator')
    await seedOrganisation(server, [
      [owner, 'instructor'],
      [author, 'instructor'],
    ])
    // The owner's own recording, stored whole, so it can be priced by its length.
    const { sessionId, uploadId } = await uploadRecording({
      localSessionId: crypto.randomUUID(),
      title: 'Owner’s lecture',
      audioBlob: new Blob(['recorded bytes'], { type: 'audio/webm' }),
      durationMs: 65_000,
      onProgress: () => {},
    })
    const folderId = await folderHolding('Shared chemistry', [sessionId])
    expect((await callAs(server, owner, 'PUT', `/self/folders/${folderId}`, { isShared: true })).status).toBe(200)
    const grant = await callAs(server, owner, 'POST', `/self/folders/${folderId}/access`, {
      grants: [{ userId: author.id }],
      role: 'author',
    })
    expect(grant.status).toBe(200)

    await signInAs(server, author)
    openAppAt(`/folder/${folderId}`)
    await user.click(
      within(await sessionRow('Owner’s lecture')).getByRole('button', { name: "More options for 'Owner’s lecture'" }),
    )
    await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Request Pro Notes' }))
    const order = await screen.findByRole('dialog', { name: 'Request Professional Notes' })
    expect(order).toHaveTextContent('1:05')
    await user.click(within(order).getByRole('button', { name: 'Place Order' }))
    await waitFor(() => expect(success).toHaveBeenCalledWith('Pro notes ordered!'))
    const orders = await callAs(server, author, 'GET', '/self/orders')
    expect(orders.json.data).toEqual([expect.objectContaining({ uploadId, sessionId })])
    expect(orders.json.data[0].totalAmount).toBeGreaterThan(0)
  })

  it('leave a session missing from the list without files and name it', () => {
    const session = (id: string, uploads: Session['uploads'] = []) => ({ localId: id, uploads }) as Session
    const upload = { id: 'u1', mimeType: 'audio/webm' } as Session['uploads'][number]
    const folder = { sessions: [session('a'), session('b')] } as never
    const { folder: merged, missingSessionIds } = mergeFolderUploads(folder, [session('a', [upload])])
    expect(merged.sessions.map((entry) => entry.uploads)).toEqual([[upload], []])
    expect(missingSessionIds).toEqual(['b'])
  })
})

describe('FolderDetailPage with the local server', () => {
  it('shows a failed load as an error with a retry that loads the folder', async () => {
    const user = userEvent.setup({ delay: null })
    const folderId = await folderHolding('Chemistry', await seedSessions(1, 'Bonds'))
    await server.api('POST', '/__test/faults', { method: 'GET', path: `/self/folders/${folderId}`, status: 500 })
    openAppAt(`/folder/${folderId}`)
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not load this folder.')
    expect(screen.queryByText('No sessions in this folder.')).not.toBeInTheDocument()
    expect(screen.queryByText('Loading...')).not.toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Try again' }))
    await sessionRow('Bonds 1')
    expect(screen.getByRole('heading', { name: 'Chemistry' })).toBeInTheDocument()
  })

  it('removes a session from the folder and archives another, as the server then holds', async () => {
    const user = userEvent.setup({ delay: null })
    const success = vi.spyOn(toast, 'success')
    const [kept, removed, archived] = await seedSessions(3, 'Topic')
    const folderId = await folderHolding('Physics', [kept!, removed!, archived!])
    openAppAt(`/folder/${folderId}`)

    const act = async (title: string, entry: string) => {
      await user.click(within(await sessionRow(title)).getByRole('button', { name: `More options for '${title}'` }))
      await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: entry }))
      await waitFor(() =>
        expect(screen.queryByRole('row', { name: new RegExp(`^${title}\\b`) })).not.toBeInTheDocument(),
      )
    }
    await act('Topic 2', 'Remove from folder')
    await act('Topic 3', 'Archive')
    expect(success.mock.calls.map(([text]) => text)).toEqual(['Session removed from folder', 'Session archived'])

    const gone = await callAs(server, owner, 'GET', `/self/sessions/${archived}`)
    expect(gone.json.data.archivedAt).not.toBeNull()
    const stays = await callAs(server, owner, 'GET', `/self/sessions/${kept}`)
    expect(stays.json.data).toMatchObject({ folderId, archivedAt: null })
    const moved = await callAs(server, owner, 'GET', `/self/sessions/${removed}`)
    expect(moved.json.data.folderId).toBeNull()
  })

  it('reports a bulk archive the server partly refused once, and keeps only that session selected', async () => {
    const user = userEvent.setup({ delay: null })
    const error = vi.spyOn(toast, 'error')
    const ids = await seedSessions(3, 'Unit')
    const refused = ids[1]!
    const folderId = await folderHolding('Botany', ids)
    await server.api('POST', '/__test/faults', {
      method: 'PUT',
      path: `/self/sessions/${refused}/archive`,
      status: 500,
    })
    openAppAt(`/folder/${folderId}`)
    await sessionRow('Unit 3')
    await user.click(screen.getByRole('checkbox', { name: 'Select all sessions' }))
    await user.click(
      within(screen.getByRole('toolbar', { name: 'Selection actions' })).getByRole('button', { name: 'Archive' }),
    )
    await waitFor(() => expect(error).toHaveBeenCalledWith('Could not archive 1 session. Please try again.'))
    expect(error).toHaveBeenCalledOnce()
    expect(screen.getByRole('toolbar', { name: 'Selection actions' })).toHaveTextContent('1 selected')
    expect(within(await sessionRow('Unit 2')).getByRole('checkbox')).toBeChecked()
    expect(screen.queryByRole('row', { name: /^Unit 1\b/ })).not.toBeInTheDocument()
  })

  it('says a stored file could not be listed, not that it failed, when the reload after it fails', async () => {
    const user = userEvent.setup({ delay: null })
    const success = vi.spyOn(toast, 'success')
    const error = vi.spyOn(toast, 'error')
    const [id] = await seedSessions(1, 'Handout')
    const folderId = await folderHolding('Geology', [id!])
    openAppAt(`/folder/${folderId}`)
    await user.click(
      within(await sessionRow('Handout 1')).getByRole('button', { name: "Upload files for 'Handout 1'" }),
    )
    const dialog = await screen.findByRole('dialog', { name: 'Supplementary Materials' })
    await server.api('POST', '/__test/faults', {
      method: 'GET',
      path: `/self/folders/${folderId}/sessions`,
      status: 500,
    })
    await user.upload(
      within(dialog).getByLabelText('Select supplementary file'),
      new File(['rocks'], 'rocks.txt', { type: 'text/plain' }),
    )
    await waitFor(() => expect(success).toHaveBeenCalledWith("'rocks.txt' uploaded"), { timeout: 15_000 })
    expect(error).toHaveBeenCalledWith(
      "Saved, but this folder's list could not be refreshed. Open the folder again to see it.",
    )
    expect(error).not.toHaveBeenCalledWith("Failed to upload 'rocks.txt'")
    const listed = await callAs(server, owner, 'GET', `/self/folders/${folderId}/sessions`)
    expect(listed.json.data[0].uploads).toHaveLength(1)
  })

  it('renames a session through the dialog and the server keeps the new title', async () => {
    const user = userEvent.setup({ delay: null })
    const [id] = await seedSessions(1, 'Draft')
    const folderId = await folderHolding('Maths', [id!])
    openAppAt(`/folder/${folderId}`)
    await user.click(within(await sessionRow('Draft 1')).getByRole('button', { name: "More options for 'Draft 1'" }))
    await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Rename' }))
    const box = await screen.findByRole('textbox')
    await user.clear(box)
    await user.type(box, 'Final{Enter}')
    await sessionRow('Final')
    const answer = await callAs(server, owner, 'GET', `/self/sessions/${id}`)
    expect(answer.json.data.title).toBe('Final')
  })
})
