import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ApiError } from '../../core/http'
import { RecordCheckError } from '../../core/records'
import { callAs, signInNewAccount, withLocalServer, type LocalServer, type TestAccount } from '../../test/localServer'
import { getNoteTakerInfo, getPublicNoteTakerInfo } from './noteTakerInfo'
import { InvalidIdError } from './pathIds'
import { getSessionDetail } from './sessionDetail'
import {
  archiveSession,
  createSession,
  getAssignedCaptionTasks,
  getSessions,
  listNoteTakerSessions,
  listSessions,
  moveSessionToFolder,
  unarchiveSession,
  updateSession,
} from './sessionsApi'
import { getUploadVoice, getVoiceSample } from './voicesApi'

let localServer: LocalServer
withLocalServer((started) => (localServer = started))
const server = () => localServer
let account: TestAccount

beforeEach(async () => {
  localStorage.clear()
  sessionStorage.clear()
  account = await signInNewAccount(server())
})
afterEach(() => {
  vi.unstubAllGlobals()
})

function stubAnswer(body: string, status = 200) {
  const fetch = vi.fn(async () => new Response(body, { status, headers: { 'Content-Type': 'application/json' } }))
  vi.stubGlobal('fetch', fetch)
  return fetch
}

async function seed(document: unknown) {
  const { status, json } = await server().api('POST', '/__test/seed', document)
  expect(status, JSON.stringify(json)).toBe(200)
}

describe('sessions on the server', () => {
  it('creates, lists, pages, renames, files and archives sessions', async () => {
    const first = await createSession({ title: 'First', localSessionId: 'lecture-1' })
    await createSession({ title: 'Second' })
    await createSession({ title: 'Third' })
    expect(first).toMatchObject({
      localId: 'lecture-1',
      remoteId: 'lecture-1',
      title: 'First',
      remoteIsShared: false,
      uploads: [],
    })

    const everything = await listSessions()
    expect(everything.sessions.map((session) => session.title)).toEqual(['Third', 'Second', 'First'])
    expect(everything.pagination).toMatchObject({ total: 3, perPage: 20, currentPage: 1, lastPage: 1 })
    const second = await listSessions({ perPage: 2, currentPage: 2, orderBy: 'title', order: 'asc' })
    expect(second.sessions.map((session) => session.title)).toEqual(['Third'])
    expect(second.pagination).toMatchObject({ lastPage: 2, prevPage: 1, nextPage: null })

    expect((await updateSession({ remoteSessionId: 'lecture-1', title: 'Renamed' })).title).toBe('Renamed')
    const folder = await callAs(server(), account, 'POST', '/self/folders', {
      title: 'Biology',
      localFolderId: 'f',
      isShared: false,
    })
    const folderId: string = folder.json.data.id
    expect((await moveSessionToFolder('lecture-1', folderId)).folderId).toBe(folderId)
    expect((await listSessions({ includeSessionsInFolders: 'only' })).sessions.map((s) => s.localId)).toEqual([
      'lecture-1',
    ])
    expect((await moveSessionToFolder('lecture-1', null)).folderId).toBeNull()

    await archiveSession('lecture-1')
    expect((await listSessions({ includeArchived: 'only' })).sessions.map((s) => s.localId)).toEqual(['lecture-1'])
    expect((await listSessions({ includeArchived: 'exclude' })).pagination?.total).toBe(2)
    await unarchiveSession('lecture-1')
    expect((await listSessions({ includeArchived: 'only' })).sessions).toEqual([])
    expect((await getSessions()).map((session) => session.title).sort()).toEqual(['Renamed', 'Second', 'Third'])
  })

  it('reads the detail of an own session and refuses another user’s', async () => {
    await createSession({ title: 'Mine', localSessionId: 'mine-1' })
    const detail = await getSessionDetail('mine-1')
    expect(detail).toMatchObject({
      id: 'mine-1',
      userId: account.id,
      title: 'Mine',
      isShared: false,
      noteTakerId: null,
      uploads: [],
    })

    await signInNewAccount(server(), 'Bob')
    await expect(getSessionDetail('mine-1')).rejects.toMatchObject({ name: 'ApiError', status: 404 })
  })

  it('sends a move out of the folder as a null folderId', async () => {
    await createSession({ title: 'Filed', localSessionId: 'filed-1' })
    const sent: unknown[] = []
    const realFetch = globalThis.fetch
    vi.stubGlobal('fetch', async (input: RequestInfo | URL, init?: RequestInit) => {
      sent.push(init?.body === undefined ? undefined : JSON.parse(String(init.body)))
      return realFetch(input, init)
    })
    await moveSessionToFolder('filed-1', null)
    expect(sent).toEqual([{ folderId: null }])
  })

  it.each([
    ['no meta', '{"status":"success","data":[]}'],
    ['meta without pagination', '{"status":"success","data":[],"meta":{}}'],
  ])('gives null pagination for an answer with %s', async (_name, body) => {
    stubAnswer(body)
    expect(await listSessions()).toEqual({ sessions: [], pagination: null })
  })

  it('refuses ids the server would not accept before any request', async () => {
    const fetch = vi.fn()
    vi.stubGlobal('fetch', fetch)
    for (const call of [
      () => updateSession({ remoteSessionId: '../self', title: 'x' }),
      () => archiveSession('a/b'),
      () => unarchiveSession(''),
      () => getSessionDetail('has space'),
      () => moveSessionToFolder('x?y=1', null),
      () => getUploadVoice('up-1', 'voice/..'),
      () => getVoiceSample('v1', 1.5),
    ]) {
      await expect(call()).rejects.toThrow(Error)
    }
    await expect(getSessionDetail('..')).rejects.toBeInstanceOf(InvalidIdError)
    expect(await getNoteTakerInfo('a b')).toBeNull()
    expect(await getPublicNoteTakerInfo('..')).toBeNull()
    expect(fetch).not.toHaveBeenCalled()
  })
})

describe('captioner bookings and note-taker jobs', () => {
  it('lists the captioner’s bookings as calendar tasks', async () => {
    await seed({
      bookings: [
        { id: '1234', captioner: account.email, name: 'Chemistry', startTime: '2030-01-01T09:00:00Z' },
        { id: 'later', captioner: account.email, startTime: '2030-03-01T09:00:00Z' },
      ],
    })
    const tasks = await getAssignedCaptionTasks()
    expect(tasks.map((task) => [task.id, task.name])).toEqual([
      ['later', null],
      ['1234', 'Chemistry'],
    ])
  })

  it('rejects the whole list when one task does not match its record', async () => {
    stubAnswer(
      JSON.stringify({
        status: 'success',
        data: {
          calendar_tasks: [
            {
              id: 'a',
              name: null,
              status: null,
              service_type: null,
              start_time: null,
              end_time: null,
              updated_at: '2030-01-01T00:00:00Z',
            },
            { id: 'b', name: null, status: null, service_type: null, start_time: null, end_time: null },
          ],
        },
      }),
    )
    await expect(getAssignedCaptionTasks()).rejects.toBeInstanceOf(RecordCheckError)
    stubAnswer('{"status":"success","data":{}}')
    expect(await getAssignedCaptionTasks()).toEqual([])
  })

  it('reads the note-taker information, signed in and as a guest', async () => {
    await seed({
      bookings: [
        {
          id: 'open-1',
          captioner: account.email,
          name: 'Seminar',
          startTime: '2030-01-01T09:00:00Z',
          endTime: '2030-01-01T10:00:00Z',
          tz: 'Europe/London',
          serviceType: 'captioning',
          labels: { 'Course Code': 'BIO101', College: 'North' },
          courseName: 'Biology',
          openToGuests: true,
        },
        { id: 'private-1', captioner: account.email, name: 'Tutorial' },
      ],
    })
    expect(await getNoteTakerInfo('open-1')).toEqual({
      name: 'Seminar',
      start_time: '2030-01-01T09:00:00Z',
      end_time: '2030-01-01T10:00:00Z',
      tz: 'Europe/London',
      service_type: 'captioning',
      courseCode: 'BIO101',
      college: 'North',
      courseName: 'Biology',
    })
    expect(await getNoteTakerInfo('private-1')).toMatchObject({
      name: 'Tutorial',
      courseCode: null,
      college: null,
      courseName: null,
    })
    expect(await getNoteTakerInfo('missing')).toBeNull()

    expect(await getPublicNoteTakerInfo('open-1')).toEqual({
      name: 'Seminar',
      start_time: '2030-01-01T09:00:00Z',
      end_time: '2030-01-01T10:00:00Z',
      tz: 'Europe/London',
      service_type: null,
      courseCode: 'BIO101',
      college: 'North',
      courseName: 'Biology',
    })
    expect(await getPublicNoteTakerInfo('private-1')).toBeNull()
    expect(await getPublicNoteTakerInfo('missing')).toBeNull()
  })

  it('sends the public lookup without a token and answers null for a body that is not JSON', async () => {
    const fetch = stubAnswer('<html>gateway</html>')
    expect(await getPublicNoteTakerInfo('open-1')).toBeNull()
    const headers = new Headers((fetch.mock.calls[0] as unknown as [string, RequestInit])[1].headers)
    expect(headers.has('Authorization')).toBe(false)
    stubAnswer('{"booking_labels":[]}')
    expect(await getPublicNoteTakerInfo('open-1')).toBeNull()
  })

  it('lists the note-taker’s jobs, and the note-taker may open the session', async () => {
    const owner = account
    await createSession({ title: 'Lecture 3', localSessionId: 'lecture-3' })
    const noteTaker = await signInNewAccount(server(), 'Nina')
    await seed({
      assignments: [{ orderId: 'order-1', session: 'lecture-3', noteTaker: noteTaker.email, turnaroundHours: 24 }],
    })

    const jobs = await listNoteTakerSessions()
    expect(jobs).toEqual([
      {
        id: 'lecture-3',
        title: 'Lecture 3',
        orderId: 'order-1',
        orderStatus: 'assigned',
        orderOptions: { turnaroundTime: 24 },
        uploads: [],
      },
    ])
    expect((await getSessionDetail('lecture-3')).noteTakerId).toBe(noteTaker.id)
    await expect(updateSession({ remoteSessionId: 'lecture-3', title: 'Taken' })).rejects.toBeInstanceOf(ApiError)
    expect((await callAs(server(), owner, 'GET', '/self/sessions/lecture-3')).json.data.title).toBe('Lecture 3')
  })

  it('drops the deleted uploads of a job', async () => {
    stubAnswer(
      JSON.stringify({
        status: 'success',
        data: [
          {
            id: 's',
            title: 'T',
            orderId: 'o',
            orderStatus: 'assigned',
            uploads: [
              { mimeType: 'audio/webm', duration: 3, deletedAt: '2030-01-01T00:00:00Z' },
              { mimeType: 'video/mp4', duration: 4, deletedAt: null },
            ],
          },
        ],
      }),
    )
    expect((await listNoteTakerSessions())[0]?.uploads).toEqual([
      { mimeType: 'video/mp4', duration: 4, deletedAt: null },
    ])
  })
})
