import { act, renderHook, waitFor } from '@testing-library/react'
import { clearUserData } from '../../core/auth'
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
import { createFolderOnServer } from '../api/foldersApi'
import { listFoldersWithCounts } from '../api/listFoldersWithCounts'
import { useArchivedFolders, useOwnFolders, useSharedFolders } from './folderHooks'
import { useFolderStore } from './FolderStore'

let server: LocalServer
let owner: TestAccount

withLocalServer((started) => (server = started))
beforeEach(async () => {
  setLogThreshold('silent')
  useFolderStore.getState().reset()
  owner = await createAccount(server, 'Owen')
  await signInAs(server, owner)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await server.api('DELETE', '/__test/faults')
})

async function folderWithSessions(title: string, sessions: number, archived: number): Promise<string> {
  const folder = await callAs(server, owner, 'POST', '/self/folders', { title, localFolderId: 'x' })
  const id = folder.json.data.id as string
  for (let index = 0; index < sessions; index += 1) {
    const session = await callAs(server, owner, 'POST', '/self/sessions', { title: `${title} ${index}` })
    await callAs(server, owner, 'PUT', `/self/sessions/${session.json.data.id}`, { folderId: id })
    if (index < archived) await callAs(server, owner, 'PUT', `/self/sessions/${session.json.data.id}/archive`, {})
  }
  return id
}

/** Counts the requests to a path that reach the network, letting each through. */
function countRequests(path: string) {
  const real = globalThis.fetch
  let count = 0
  vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
    if (new URL(String(input)).pathname === path) count += 1
    return real(input, init)
  })
  return () => count
}

describe('the folder list with counts', () => {
  it('counts every session of an own folder but only current ones of a shared folder', async () => {
    const student = await createAccount(server, 'Stu')
    await seedOrganisation(server, [
      [owner, 'instructor'],
      [student, 'student'],
    ])
    const own = await folderWithSessions('Own', 3, 1)
    const shared = await folderWithSessions('Shared', 3, 1)
    await callAs(server, owner, 'POST', `/self/folders/${shared}/access`, { grants: [{ userId: student.id }] })
    const counts = Object.fromEntries(
      (await listFoldersWithCounts()).map((folder) => [folder.title, folder.sessionCount]),
    )
    expect(counts).toEqual({ Own: 3, Shared: 2 })
    expect(own).not.toBe(shared)
  })

  it('gives a folder whose detail fails a count of 0 and keeps the rest', async () => {
    const failing = await folderWithSessions('Failing', 2, 0)
    await folderWithSessions('Fine', 1, 0)
    await server.api('POST', '/__test/faults', { method: 'GET', path: `/self/folders/${failing}`, status: 500 })
    const folders = await listFoldersWithCounts()
    expect(folders.map((folder) => [folder.title, folder.sessionCount])).toEqual([
      ['Fine', 1],
      ['Failing', 0],
    ])
  })

  it('sends isShared only when it was given', async () => {
    const bodies: unknown[] = []
    const real = globalThis.fetch
    vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
      if (init?.method === 'POST') bodies.push(JSON.parse(String(init.body)))
      return real(input, init)
    })
    const folder = await createFolderOnServer({ title: 'Plain', localFolderId: 'local-1' })
    await createFolderOnServer({ title: 'Flagged', localFolderId: 'local-2', isShared: false })
    expect(bodies).toEqual([
      { title: 'Plain', localFolderId: 'local-1' },
      { title: 'Flagged', localFolderId: 'local-2', isShared: false },
    ])
    expect(folder.myAccessRole).toBe('owner')
    expect(folder.localId).toBe(folder.remoteId)
  })
})

describe('FolderStore', () => {
  it('creates a folder first in the list with a count of 0, the server naming it', async () => {
    await folderWithSessions('Older', 1, 0)
    await useFolderStore.getState().sync()
    const created = await useFolderStore.getState().createFolder('Newest')
    const state = useFolderStore.getState()
    expect(state.folders.map((folder) => folder.title)).toEqual(['Newest', 'Older'])
    expect(state.sessionCounts[created.localId]).toBe(0)
    const listed = await callAs(server, owner, 'GET', '/self/folders/list')
    expect(listed.json.data[0]).toMatchObject({ id: created.localId, title: 'Newest', isShared: false })
  })

  it('leaves the store untouched when creation fails', async () => {
    await server.api('POST', '/__test/faults', { method: 'POST', path: '/self/folders', status: 500 })
    await expect(useFolderStore.getState().createFolder('Lost')).rejects.toMatchObject({ status: 500 })
    expect(useFolderStore.getState().folders).toEqual([])
  })

  it('runs one sync at a time', async () => {
    await folderWithSessions('One', 0, 0)
    const lists = countRequests('/self/folders/list')
    await Promise.all([useFolderStore.getState().sync(), useFolderStore.getState().sync()])
    expect(lists()).toBe(1)
    await useFolderStore.getState().refresh()
    expect(lists()).toBe(2)
    expect(useFolderStore.getState().syncState).toBe('done')
  })

  it('keeps the last list when a later sync fails', async () => {
    await folderWithSessions('Kept', 2, 0)
    await useFolderStore.getState().sync()
    await server.api('POST', '/__test/faults', { method: 'GET', path: '/self/folders/list', status: 500 })
    await useFolderStore.getState().sync()
    const state = useFolderStore.getState()
    expect(state).toMatchObject({ syncState: 'error', error: 'API error 500' })
    expect(state.folders.map((folder) => folder.title)).toEqual(['Kept'])
    expect(Object.values(state.sessionCounts)).toEqual([2])
  })

  it('names a failure that is not an error', async () => {
    vi.spyOn(globalThis, 'fetch').mockRejectedValue('offline')
    await useFolderStore.getState().sync()
    expect(useFolderStore.getState()).toMatchObject({ syncState: 'error', error: 'Failed to sync folders' })
  })

  it('writes nothing when the user signs out while a sync runs', async () => {
    await folderWithSessions('Previous user', 1, 0)
    const running = useFolderStore.getState().sync()
    clearUserData()
    await running
    const state = useFolderStore.getState()
    expect(state).toMatchObject({ syncState: 'idle', folders: [], sessionCounts: {}, lastSyncedAt: null })
  })

  it('keeps every field when the counts cannot be refreshed', async () => {
    await folderWithSessions('Steady', 1, 0)
    await useFolderStore.getState().sync()
    const before = useFolderStore.getState()
    await server.api('POST', '/__test/faults', { method: 'GET', path: '/self/folders/list', status: 503 })
    await useFolderStore.getState().refreshCounts()
    const after = useFolderStore.getState()
    expect(after.folders).toBe(before.folders)
    expect(after.sessionCounts).toBe(before.sessionCounts)
    expect(after.syncState).toBe('done')
  })

  it('restores an archived folder into the own folders; an unknown one makes no call', async () => {
    const id = await folderWithSessions('Archived', 0, 0)
    await callAs(server, owner, 'PUT', `/self/folders/${id}/archive`, {})
    await useFolderStore.getState().sync()
    const own = renderHook(() => useOwnFolders())
    const archived = renderHook(() => useArchivedFolders())
    expect(archived.result.current.folders.map((folder) => folder.title)).toEqual(['Archived'])
    expect(own.result.current.folders).toEqual([])

    const unarchives = countRequests(`/self/folders/${id}/unarchive`)
    await useFolderStore.getState().restoreFolder('not-in-the-store')
    expect(unarchives()).toBe(0)
    await act(() => useFolderStore.getState().restoreFolder(id))
    expect(unarchives()).toBe(1)
    await waitFor(() => expect(own.result.current.folders.map((folder) => folder.title)).toEqual(['Archived']))
    expect(archived.result.current.folders).toEqual([])
    const detail = await callAs(server, owner, 'GET', `/self/folders/${id}`)
    expect(detail.json.data.archivedAt).toBeNull()
  })
})

describe('the folder hooks', () => {
  it('split own, shared and archived folders and keep a list while its folders stay the same', async () => {
    const student = await createAccount(server, 'Stu')
    await seedOrganisation(server, [
      [owner, 'instructor'],
      [student, 'student'],
    ])
    await folderWithSessions('Own', 0, 0)
    const shared = await folderWithSessions('Shared', 0, 0)
    const sharedArchived = await folderWithSessions('Shared archived', 0, 0)
    for (const id of [shared, sharedArchived])
      await callAs(server, owner, 'POST', `/self/folders/${id}/access`, { grants: [{ userId: student.id }] })
    await callAs(server, owner, 'PUT', `/self/folders/${sharedArchived}/archive`, {})
    await useFolderStore.getState().sync()

    const own = renderHook(() => useOwnFolders())
    const sharedFolders = renderHook(() => useSharedFolders())
    const archived = renderHook(() => useArchivedFolders())
    expect(own.result.current.folders.map((folder) => folder.title)).toEqual(['Own'])
    expect(sharedFolders.result.current.folders.map((folder) => folder.title)).toEqual(['Shared'])
    expect(archived.result.current.folders.map((folder) => folder.title)).toEqual(['Shared archived'])

    const ownList = own.result.current.folders
    await act(() => useFolderStore.getState().createFolder('Another shared', true))
    expect(own.result.current.folders).toBe(ownList)
    expect(sharedFolders.result.current.folders.map((folder) => folder.title)).toEqual(['Another shared', 'Shared'])
  })
})
