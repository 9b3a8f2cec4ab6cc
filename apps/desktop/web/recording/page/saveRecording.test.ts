import 'fake-indexeddb/auto'
import '../../uploads/testing/nodeBlobs'
import { setLogThreshold } from '../../core/logger'
import { useUploadRecoveryStore } from '../../core/stores'
import { callAs } from '../../test/localServer'
import { clearRecoveryDb, getRecoveryBlob, getRecoveryChunks } from '../../uploads'
import { injectFault, withSignedInAccount } from '../../uploads/testing/uploadServer'
import { loadRecordingBookmarks, newRecordingBookmark, saveRecordingBookmarks } from '../bookmarks/recordingBookmarks'
import { cacheChunkInOrder } from './chunkCache'
import { discardRecordedSession, saveRecordedSession, type SaveRequest } from './recordingOutcome'
import { recordingRecoveryId } from './recordingIds'

const local = withSignedInAccount('Recorder')

beforeAll(() => setLogThreshold('error'))

beforeEach(async () => {
  await clearRecoveryDb()
  useUploadRecoveryStore.getState().clearAllPendingSessions()
})

const pending = () => useUploadRecoveryStore.getState().pendingSessions
const get = async (path: string) => (await callAs(local.server, local.account, 'GET', path)).json.data

/** A recording of three cached chunks, as the record page leaves it when Save is pressed. */
async function recorded(fields: Partial<SaveRequest> = {}): Promise<SaveRequest> {
  const localSessionId = crypto.randomUUID()
  const recoveryId = recordingRecoveryId(localSessionId)
  const chunks = ['first ', 'second ', 'third'].map((text) => new Blob([text], { type: 'audio/webm' }))
  for (const [index, chunk] of chunks.entries())
    await cacheChunkInOrder(recoveryId, index, chunk, 'audio/webm', 'Lecture')
  return {
    localSessionId,
    recoveryId,
    title: 'Lecture',
    audioBlob: new Blob(chunks, { type: 'audio/webm' }),
    durationMs: 3000,
    onProgress: () => {},
    extras: { bookmarkTimestamps: [], supplementaryFiles: [] },
    ...fields,
  }
}

/** The server answers the next request to a path that matches with `status`. */
function failNext(pattern: RegExp, status: number): void {
  const realFetch = globalThis.fetch
  globalThis.fetch = async (input, init) => {
    const url = new URL(input instanceof Request ? input.url : String(input))
    if (pattern.test(url.pathname)) {
      globalThis.fetch = realFetch
      await injectFault(local.server, url.pathname, status)
    }
    return realFetch(input, init)
  }
}

describe('saving a recording against the local server', () => {
  it('uploads it into the folder with its bookmarks in milliseconds, and leaves nothing cached', async () => {
    const folder = await callAs(local.server, local.account, 'POST', '/self/folders', {
      title: 'Biology',
      localFolderId: 'f-1',
    })
    const request = await recorded({ folderId: folder.json.data.id })
    saveRecordingBookmarks(request.localSessionId, [newRecordingBookmark(1), newRecordingBookmark(2.5)])
    const progress: [number, number][] = []
    const outcome = await saveRecordedSession({
      ...request,
      onProgress: (done, total) => progress.push([done, total]),
      extras: { bookmarkTimestamps: [1, 2.5], supplementaryFiles: [] },
    })

    expect(outcome).toMatchObject({ saved: true, filedInto: folder.json.data.id, failedParts: [] })
    if (!outcome.saved) return
    const session = await get(`/self/sessions/${outcome.sessionId}`)
    expect(session).toMatchObject({ title: 'Lecture', folderId: folder.json.data.id })
    expect(session.uploads).toEqual([expect.objectContaining({ id: outcome.uploadId, duration: 3000 })])
    const bookmarks = await get(`/self/uploads/${outcome.uploadId}/bookmarks`)
    expect(bookmarks.map((bookmark: { timestamp: number }) => bookmark.timestamp)).toEqual([1000, 2500])
    expect(progress.at(-1)).toEqual([1, 1])
    expect(loadRecordingBookmarks(request.localSessionId)).toEqual([])
    expect(pending()).toEqual([])
    expect(await getRecoveryChunks(request.recoveryId)).toEqual([])
  })

  it.each([
    ['the bookmark batch', /\/bookmarks\/batch$/, 'bookmarks'],
    ['filing into the folder', /^\/self\/sessions\/[^/]+$/, 'folder'],
  ] as const)('names %s when it fails, keeps the session and the bookmarks not sent', async (_part, path, part) => {
    const folder = await callAs(local.server, local.account, 'POST', '/self/folders', {
      title: 'Chemistry',
      localFolderId: 'f-2',
    })
    const request = await recorded({ folderId: folder.json.data.id })
    saveRecordingBookmarks(request.localSessionId, [newRecordingBookmark(1)])
    failNext(path, 500)
    const outcome = await saveRecordedSession({
      ...request,
      extras: { bookmarkTimestamps: [1], supplementaryFiles: [] },
    })

    expect(outcome).toMatchObject({ saved: true, failedParts: [part] })
    if (!outcome.saved) return
    expect(outcome.filedInto).toBe(part === 'folder' ? null : folder.json.data.id)
    expect((await get(`/self/sessions/${outcome.sessionId}`)).uploads).toHaveLength(1)
    expect(loadRecordingBookmarks(request.localSessionId)).toHaveLength(part === 'bookmarks' ? 1 : 0)
  })

  it('keeps a recording whose upload fails on the recovery list, whole', async () => {
    const request = await recorded()
    failNext(/^\/self\/sessions$/, 500)
    const outcome = await saveRecordedSession(request)

    expect(outcome.saved).toBe(false)
    expect(pending()).toEqual([expect.objectContaining({ type: 'recording', title: 'Lecture', durationMs: 3000 })])
    const kept = await getRecoveryBlob(pending()[0]!.recoveryId)
    expect(await kept?.text()).toBe('first second third')
  })

  it('saving a recovered recording removes its old cache as well', async () => {
    const old = await recorded()
    const request = await recorded({ recoverId: old.recoveryId })
    const outcome = await saveRecordedSession(request)

    expect(outcome.saved).toBe(true)
    expect(pending()).toEqual([])
    expect(await getRecoveryBlob(old.recoveryId)).toBeNull()
  })
})

describe('discarding a recording', () => {
  it('is gone for good once the discard settles, with the recovered one it continued', async () => {
    const old = await recorded()
    const request = await recorded()
    saveRecordingBookmarks(request.localSessionId, [newRecordingBookmark(4)])
    await discardRecordedSession(request.localSessionId, request.recoveryId, old.recoveryId)

    expect(pending()).toEqual([])
    expect(await getRecoveryBlob(request.recoveryId)).toBeNull()
    expect(await getRecoveryBlob(old.recoveryId)).toBeNull()
    expect(loadRecordingBookmarks(request.localSessionId)).toEqual([])
  })
})
