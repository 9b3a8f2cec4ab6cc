import { act, renderHook, waitFor } from '@testing-library/react'
import { setLogThreshold } from '../../core/logger'
import { clearSessionPrefetch } from '../../sessions'
import {
  callAs,
  createAccount,
  seedOrganisation,
  signInAs,
  withLocalServer,
  type LocalServer,
  type TestAccount,
} from '../../test/localServer'
import { holdAnswers } from '../../test/heldAnswers'
import { injectFault } from '../../uploads/testing/uploadServer'
import { useSessionData } from './useSessionData'

let server: LocalServer
withLocalServer((started) => (server = started))

let owner: TestAccount
let viewer: TestAccount
let outsider: TestAccount
let sessionId: string
let uploadId: string
const uuid = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/

async function ok<T = unknown>(account: TestAccount, method: string, path: string, body?: unknown): Promise<T> {
  const answer = await callAs(server, account, method, path, body)
  if (answer.status >= 300) throw new Error(`${method} ${path}: ${answer.status} ${JSON.stringify(answer.json)}`)
  return answer.json?.data as T
}
const serverBookmarks = () =>
  ok<{ id: string; timestamp: number }[]>(owner, 'GET', `/self/uploads/${uploadId}/bookmarks`)

beforeAll(async () => {
  setLogThreshold('silent')
  owner = await createAccount(server, 'Olive')
  viewer = await createAccount(server, 'Vera')
  outsider = await createAccount(server, 'Otto')
  await seedOrganisation(server, [
    [owner, 'instructor'],
    [viewer, 'student'],
  ])
  const folder = await ok<{ id: string }>(owner, 'POST', '/self/folders', { title: 'Shared', localFolderId: 'shared' })
  sessionId = (await ok<{ id: string }>(owner, 'POST', '/self/sessions', { title: 'Cell biology' })).id
  uploadId = (
    await ok<{ id: string }>(owner, 'POST', '/self/uploads', {
      sessionId,
      type: 'qv-desktop-recording',
      mimeType: 'audio/webm',
      fileExtension: 'webm',
      duration: 60_000,
      multipart: true,
    })
  ).id
  await ok(owner, 'POST', `/self/uploads/${uploadId}/bookmarks`, { timestamp: 30_000, wordIndex: 0 })
  await ok(owner, 'PUT', `/self/sessions/${sessionId}`, { folderId: folder.id })
  await ok(owner, 'POST', `/self/folders/${folder.id}/access`, { grants: [{ userId: viewer.id }] })
})
beforeEach(() => clearSessionPrefetch())
afterEach(async () => {
  vi.unstubAllGlobals()
  await server.api('DELETE', '/__test/faults')
})

async function openAs(account: TestAccount) {
  await signInAs(server, account)
  const hook = renderHook(() => useSessionData(sessionId))
  await waitFor(() => expect(hook.result.current.loading).toBe(false))
  return hook
}

describe('the session page’s data', () => {
  it('opens editable for its owner, in the notes room of the session itself', async () => {
    const { result } = await openAs(owner)
    expect(result.current.error).toBeNull()
    expect(result.current.readOnlyMode).toBe(false)
    expect(result.current.recordingUploadId).toBe(uploadId)
    expect(result.current.notesRoom).toBe(sessionId)
    expect(result.current.onRenameTitle).toBeDefined()
    expect(result.current.bookmarkActions.items.map((item) => item.timestamp)).toEqual([30_000])
  })

  it('shows a new bookmark at once under a random id, and the server’s once it is stored', async () => {
    const { result } = await openAs(owner)
    let stored: Promise<boolean> | null = null
    act(() => {
      stored = result.current.bookmarkActions.onCreate(10_000, 0)
    })
    const [shown] = result.current.bookmarkActions.items
    expect(shown).toMatchObject({ timestamp: 10_000, colour: 'blue' })
    expect(shown!.id).toMatch(uuid)
    await act(async () => expect(await stored).toBe(true))
    const onServer = await serverBookmarks()
    const kept = result.current.bookmarkActions.items.find((item) => item.timestamp === 10_000)
    expect(onServer.map((item) => item.id)).toContain(kept!.id)
    expect(kept!.id).not.toBe(shown!.id)
  })

  it('a refused change undoes only itself', async () => {
    const { result } = await openAs(owner)
    const before = result.current.bookmarkActions.items
    await injectFault(server, `/self/uploads/${uploadId}/bookmarks`, 500, 'POST')
    // The refused one reaches the server first, and its refusal comes back after the other is stored.
    const answers = holdAnswers()
    vi.stubGlobal('fetch', answers.fetch)
    const refusal = answers.hold((url, init) => init?.method === 'POST' && url.endsWith('/bookmarks'))
    let refused: Promise<boolean> | null = null
    let accepted: Promise<boolean> | null = null
    act(() => {
      refused = result.current.bookmarkActions.onCreate(5_000, 0)
    })
    await refusal.arrived
    act(() => {
      accepted = result.current.bookmarkActions.onCreate(50_000, 0)
    })
    await act(async () => expect(await accepted).toBe(true))
    refusal.release()
    await act(async () => expect(await refused).toBe(false))
    expect(result.current.bookmarkActions.items.map((item) => item.timestamp)).toEqual([
      ...before.map((item) => item.timestamp),
      50_000,
    ])

    const [first, second] = result.current.bookmarkActions.items
    await injectFault(server, `/self/uploads/${uploadId}/bookmarks/${first!.id}`, 500, 'DELETE')
    await act(async () => {
      await Promise.all([
        result.current.bookmarkActions.onDelete(first!.id),
        result.current.bookmarkActions.onDelete(second!.id),
      ])
    })
    const left = result.current.bookmarkActions.items.map((item) => item.id)
    expect(left).toContain(first!.id)
    expect(left).not.toContain(second!.id)
    expect((await serverBookmarks()).map((item) => item.id)).toEqual(left)
  })

  it('opens a shared session read-only for another user, whose notes are their own, and changes nothing', async () => {
    const { result } = await openAs(viewer)
    const before = await serverBookmarks()
    expect(result.current.error).toBeNull()
    expect(result.current.readOnlyMode).toBe(true)
    expect(result.current.notesRoom).toBe(`${sessionId}-${viewer.id}`)
    expect(result.current.onRenameTitle).toBeUndefined()
    await act(async () => {
      expect(result.current.bookmarkActions.onCreate(1_000, 0)).toBeNull()
      await result.current.bookmarkActions.onDelete(before[0]!.id)
      await result.current.bookmarkActions.onUpdateColour(before[0]!.id, 'red')
      result.current.speakerConfig.onRename('speaker_0', 'Vera')
    })
    expect(result.current.bookmarkActions.items).toHaveLength(before.length)
    expect(result.current.speakerConfig.names).toEqual({})
    expect(await serverBookmarks()).toEqual(before)
  })

  it('gives the error text to a user without access', async () => {
    const { result } = await openAs(outsider)
    expect(result.current.error).toBe('Could not load this session. It may not exist or you may not have access.')
    expect(result.current.session).toBeNull()
    expect(result.current.bookmarkActions.items).toEqual([])
  })

  it('renames for its owner: the page’s title and the server’s', async () => {
    const { result } = await openAs(owner)
    await act(() => result.current.onRenameTitle!('Cell biology, week 2'))
    expect(result.current.session?.title).toBe('Cell biology, week 2')
    expect((await ok<{ title: string }>(owner, 'GET', `/self/sessions/${sessionId}`)).title).toBe(
      'Cell biology, week 2',
    )
  })
})
