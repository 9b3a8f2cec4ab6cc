import 'fake-indexeddb/auto'
import { act, renderHook, waitFor } from '@testing-library/react'
import { IndexeddbPersistence } from 'y-indexeddb'
import * as Y from 'yjs'
import { beforeEach, describe, expect, it } from 'vitest'
import { useAuthStore, useClearOnUserChange } from '../../core/auth'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import { useUploadRecoveryStore } from '../../core/stores'
import { deviceCopyName } from './deviceCopies'
import { notesDocumentName } from './noteRooms'

const ada = sampleUser as User
const grace = { ...sampleUser, id: 'user-2', email: 'grace@example.com' } as User
const adasRoom = deviceCopyName(notesDocumentName('session-1'))
const otherProgram = 'someone-elses-database'

function setUser(user: User | null) {
  act(() => useAuthStore.setState({ user, isAuthenticated: user !== null, accessToken: user ? 'token' : null }))
}

async function keepNotes(name: string, text: string) {
  const document = new Y.Doc()
  const copy = new IndexeddbPersistence(name, document)
  await copy.whenSynced
  document.getText('notes').insert(0, text)
  await copy.destroy()
}

async function notesOnDevice(name: string): Promise<string> {
  const document = new Y.Doc()
  const copy = new IndexeddbPersistence(name, document)
  await copy.whenSynced
  const text = document.getText('notes').toString()
  await copy.destroy()
  return text
}

const databaseNames = async () => (await indexedDB.databases()).map(({ name }) => name)

beforeEach(async () => {
  localStorage.clear()
  for (const name of await databaseNames()) if (name !== undefined) indexedDB.deleteDatabase(name)
  useAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false, isInitialising: false })
  useUploadRecoveryStore.getState().keepForUser(null)
})

describe("the notes' device copies at a change of user", () => {
  it.each([
    { who: 'the same account, after a sign-out it did not choose', next: ada, expected: 'Offline edit' },
    { who: 'another account', next: grace, expected: null },
  ])('a sign-in by $who finds Ada’s offline notes: $expected', async ({ next, expected }) => {
    renderHook(() => useClearOnUserChange())
    setUser(ada)
    await keepNotes(adasRoom, 'Offline edit')
    await keepNotes(otherProgram, 'not ours')
    setUser(null)
    setUser(next)
    if (expected === null) await waitFor(async () => expect(await databaseNames()).not.toContain(adasRoom))
    else expect(await notesOnDevice(adasRoom)).toBe(expected)
    expect(await notesOnDevice(otherProgram)).toBe('not ours')
  })

  it('a copy still open is deleted once its editor lets it go', async () => {
    renderHook(() => useClearOnUserChange())
    setUser(ada)
    const document = new Y.Doc()
    const open = new IndexeddbPersistence(adasRoom, document)
    await open.whenSynced
    document.getText('notes').insert(0, 'Open edit')
    setUser(grace)
    await open.destroy()
    await waitFor(async () => expect(await databaseNames()).not.toContain(adasRoom))
  })
})
