import { act, renderHook, waitFor } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { clearUserData } from '../../core/auth/wipe/clearUserData'
import { holdAnswers } from '../../test/heldAnswers'
import { callAs, signInNewAccount, withLocalServer, type LocalServer, type TestAccount } from '../../test/localServer'
import { SessionMoveError, useSessionStore } from './SessionStore'
import { useSearchedSessions, useSessionPage } from './sessionHooks'

let localServer: LocalServer
withLocalServer((started) => (localServer = started))
const server = () => localServer
let account: TestAccount
let answers: ReturnType<typeof holdAnswers>

beforeEach(async () => {
  localStorage.clear()
  sessionStorage.clear()
  useSessionStore.getState().reset()
  account = await signInNewAccount(server())
  answers = holdAnswers()
  vi.stubGlobal('fetch', answers.fetch)
})
afterEach(() => {
  vi.unstubAllGlobals()
})

const store = () => useSessionStore.getState()
const titlesOf = (page: number) =>
  store()
    .pages.get(page)
    ?.map((session) => session.title)
const isList = (perPage: number) => (url: string) =>
  url.includes('/self/sessions/list?') && url.includes(`perPage=${perPage}&`)

/** Sessions "S1" to "Sn" on the server; the list shows the newest first. */
async function createSessions(count: number, from = 1): Promise<string[]> {
  const ids: string[] = []
  for (let index = from; index < from + count; index += 1) {
    const { json } = await callAs(server(), account, 'POST', '/self/sessions', { title: `S${index}` })
    ids.push(json.data.id)
  }
  return ids
}

function listRequests() {
  return answers.requests.filter((request) => request.url.includes('/self/sessions/list?'))
}

describe('loading pages', () => {
  it('syncs page one with the store’s query and keeps pages as they load', async () => {
    await createSessions(12)
    await store().sync()
    expect(titlesOf(1)).toEqual(['S12', 'S11', 'S10', 'S9', 'S8'])
    expect(store()).toMatchObject({ syncState: 'done', error: null, allSessions: null })
    expect(store().pagination).toMatchObject({ total: 12, lastPage: 3 })
    expect(store().lastSyncedAt).not.toBeNull()
    expect(listRequests()[0]?.url).toContain(
      'perPage=5&currentPage=1&orderBy=createdAt&order=desc&includeArchived=exclude&includeDeleted=exclude&includeSessionsInFolders=exclude',
    )

    await store().fetchPage(2)
    await store().fetchPage(3)
    expect([...store().pages.keys()]).toEqual([1, 2, 3])
    expect(titlesOf(3)).toEqual(['S2', 'S1'])
    const before = listRequests().length
    await store().fetchPage(1)
    await store().fetchPage(3)
    expect(listRequests()).toHaveLength(before)
  })

  it('drops every page when the page size changes and loads page one again', async () => {
    await createSessions(7)
    await store().sync()
    await store().fetchPage(2)
    store().setPerPage(20)
    expect(store()).toMatchObject({ perPage: 20, pagination: null, syncState: 'syncing' })
    await waitFor(() => expect(store().syncState).toBe('done'))
    expect([...store().pages.keys()]).toEqual([1])
    expect(titlesOf(1)).toHaveLength(7)
  })

  it('keeps a page answer of the old page size out of the new pages', async () => {
    await createSessions(7)
    await store().sync()
    const late = answers.hold((url) => url.includes('currentPage=2') && isList(5)(url))
    const fetching = store().fetchPage(2)
    await late.arrived
    store().setPerPage(20)
    await waitFor(() => expect(store().syncState).toBe('done'))
    late.release()
    await fetching
    expect([...store().pages.keys()]).toEqual([1])
  })

  it('loads all sessions once for two calls and not again while loaded', async () => {
    await createSessions(3)
    await Promise.all([store().fetchAll(), store().fetchAll()])
    await store().fetchAll()
    expect(store().allSessions?.map((session) => session.title)).toEqual(['S3', 'S2', 'S1'])
    expect(answers.requests.filter((request) => isList(999)(request.url))).toHaveLength(1)
  })

  it.each([
    [
      'an error object',
      async () => void (await server().api('POST', '/__test/faults', { path: '/self/sessions/list', status: 500 })),
      'API error 500',
    ],
    ['something else', async () => vi.stubGlobal('fetch', () => Promise.reject('offline')), 'Failed to sync sessions'],
  ])('keeps a sync that fails with %s as its message', async (_name, breakIt, message) => {
    await breakIt()
    await store().sync()
    expect(store()).toMatchObject({ syncState: 'error', error: message })
  })
})

describe('late and overlapping answers', () => {
  it('drops a sync answered after a sign-out', async () => {
    await createSessions(2)
    const late = answers.hold(isList(5))
    const syncing = store().sync()
    await late.arrived
    clearUserData()
    late.release()
    await syncing
    expect(store()).toMatchObject({
      pages: new Map(),
      pagination: null,
      syncState: 'idle',
      perPage: 5,
      lastSyncedAt: null,
    })
  })

  it('applies the newer of two overlapping refreshes, whichever answers first', async () => {
    await createSessions(1)
    // The older answer arrives last.
    const older = answers.hold(isList(5))
    const first = store().refresh()
    await older.arrived
    await createSessions(1, 2)
    await store().refresh()
    expect(titlesOf(1)).toEqual(['S2', 'S1'])
    older.release()
    await first
    expect(titlesOf(1)).toEqual(['S2', 'S1'])

    // The older answer arrives first and is dropped; the store waits for the newer one.
    const olderAgain = answers.hold(isList(5))
    const newer = answers.hold(isList(5))
    const second = store().refresh()
    await olderAgain.arrived
    await createSessions(1, 3)
    const third = store().refresh()
    await newer.arrived
    olderAgain.release()
    await second
    expect(store().syncState).toBe('syncing')
    expect(titlesOf(1)).toEqual(['S2', 'S1'])
    newer.release()
    await third
    expect(store().syncState).toBe('done')
    expect(titlesOf(1)).toEqual(['S3', 'S2', 'S1'])
  })

  it('starts loading all sessions again when a sync drops a list that was still loading', async () => {
    await createSessions(1)
    const stale = answers.hold(isList(999))
    const loading = store().fetchAll()
    await stale.arrived
    await createSessions(1, 2)
    await store().sync()
    await waitFor(() => expect(store().allSessions?.map((session) => session.title)).toEqual(['S2', 'S1']))
    stale.release()
    await loading
    expect(store().allSessions?.map((session) => session.title)).toEqual(['S2', 'S1'])
  })
})

describe('moving sessions to a folder', () => {
  it('moves what it can, keeps the failure in place and reports both', async () => {
    const ids = await createSessions(7)
    const { json } = await callAs(server(), account, 'POST', '/self/folders', {
      title: 'Biology',
      localFolderId: 'f',
      isShared: false,
    })
    const folderId: string = json.data.id
    await store().sync()
    await store().fetchPage(2)
    await store().fetchAll()
    const [s1, s2, , , , , s7] = ids as [string, string, string, string, string, string, string]
    await server().api('POST', '/__test/faults', { path: `/self/sessions/${s2}`, method: 'PUT', status: 500 })

    const moving = store().moveToFolder([s7, s1, s2, 'never-loaded'], folderId)
    await expect(moving).rejects.toBeInstanceOf(SessionMoveError)
    await moving.catch((error: SessionMoveError) => {
      expect(error.movedIds.sort()).toEqual([s7, s1].sort())
      expect(error.failedIds).toEqual([s2])
      expect(error.cause).toMatchObject({ status: 500 })
    })
    expect(titlesOf(1)).toEqual(['S6', 'S5', 'S4', 'S3'])
    expect(titlesOf(2)).toEqual(['S2'])
    expect(store().allSessions).toBeNull()
    const puts = answers.requests
      .filter((request) => request.method === 'PUT')
      .map((request) => new URL(request.url).pathname)
    expect(puts.sort()).toEqual([s1, s2, s7].map((id) => `/self/sessions/${id}`).sort())
    const filed = await callAs(
      server(),
      account,
      'GET',
      '/self/sessions/list?perPage=20&currentPage=1&includeSessionsInFolders=only',
    )
    expect(filed.json.data.map((session: { title: string }) => session.title)).toEqual(['S7', 'S1'])
  })

  it('resolves ids against all sessions too and resolves with the ids moved', async () => {
    const ids = await createSessions(7)
    await store().sync()
    await store().fetchAll()
    // S1 is on no loaded page, only in the list of all sessions.
    expect(await store().moveToFolder([ids[0]!, 'never-loaded'], null)).toEqual([ids[0]])
    expect(
      answers.requests.some((request) => request.method === 'PUT' && request.url.endsWith(`/self/sessions/${ids[0]}`)),
    ).toBe(true)
  })
})

describe('hooks', () => {
  it('loads a later page again after a sync dropped it', async () => {
    await createSessions(7)
    await store().sync()
    const { result } = renderHook(() => useSessionPage(2))
    await waitFor(() => expect(result.current.sessions.map((session) => session.title)).toEqual(['S2', 'S1']))
    await act(() => store().refresh())
    await waitFor(() => expect(result.current.sessions).toHaveLength(2))
    expect(listRequests().filter((request) => request.url.includes('currentPage=2'))).toHaveLength(2)
  })

  it('loads all sessions for a search again whenever a move dropped them', async () => {
    const ids = await createSessions(3)
    await store().sync()
    const { result } = renderHook(() => useSearchedSessions(true))
    await waitFor(() => expect(result.current).toHaveLength(3))
    await act(async () => void (await store().moveToFolder([ids[2]!], null)))
    await waitFor(() => expect(result.current).toHaveLength(3))
    expect(answers.requests.filter((request) => isList(999)(request.url))).toHaveLength(2)
  })
})
