import '../../uploads/testing/nodeBlobs'
import 'fake-indexeddb/auto'
import { useUploadRecoveryStore } from '../../core/stores'
import {
  callAs,
  createAccount,
  signInAs,
  withLocalServer,
  type LocalServer,
  type TestAccount,
} from '../../test/localServer'
import { getRecoveryBlob, getRecoveryChunks, putRecoveryChunk } from '../../uploads'
import { injectFault, patternBytes, sameBytes, storedBytes } from '../../uploads/testing/uploadServer'
import { captionerRecoveryId, freshCaptionerRecoveryId, listCaptionerRecording } from '../recorder/captionerRecovery'
import type { CaptionerRecording } from '../recorder/useCaptionerRecorder'
import { checkAssignment } from './assignment'
import { retryCaptionerUpload, submitCaptionerRecording } from './captionerSubmission'

let server: LocalServer
let captioner: TestAccount
let someoneElse: TestAccount
withLocalServer((started) => (server = started))

const booking = (id: string, account: TestAccount, name = 'Genetics seminar') => ({
  id,
  captioner: account.email,
  name,
  startTime: '2030-09-16T09:00:00Z',
  endTime: '2030-09-16T10:30:00Z',
  tz: 'Europe/London',
  openToGuests: true,
})

beforeAll(async () => {
  captioner = await createAccount(server, 'Cara')
  someoneElse = await createAccount(server, 'Otto')
  const seeded = await server.api('POST', '/__test/seed', {
    bookings: [booking('live-a', captioner), booking('live-b', captioner), booking('live-other', someoneElse)],
  })
  expect(seeded.status).toBe(200)
  await signInAs(server, captioner)
})

beforeEach(() => useUploadRecoveryStore.getState().clearAllPendingSessions())

/** A recording of `chunks` one-second chunks, cached as the recorder caches them. */
async function recordInto(sessionId: string, chunks: number): Promise<CaptionerRecording> {
  const recoveryId = await freshCaptionerRecoveryId(sessionId)
  const parts: Blob[] = []
  for (let index = 0; index < chunks; index += 1) {
    const chunk = new Blob([patternBytes(40_000, index + 1)], { type: 'audio/webm;codecs=opus' })
    parts.push(chunk)
    await putRecoveryChunk(recoveryId, index, chunk)
    listCaptionerRecording({
      recoveryId,
      sessionId,
      title: 'Genetics seminar',
      mimeType: chunk.type,
      durationMs: (index + 1) * 1000,
      blobSizeBytes: 40_000 * (index + 1),
    })
  }
  const audioBlob = new Blob(parts, { type: 'audio/webm;codecs=opus' })
  return { audioBlob, durationMs: chunks * 1000, mimeType: audioBlob.type, recoveryId, cachedWhole: true }
}

const bytesOf = async (blob: Blob) => new Uint8Array(await blob.arrayBuffer())

describe('checkAssignment', () => {
  it.each([
    ['its own booking', 'live-a', 'assigned'],
    ["another captioner's booking", 'live-other', 'not-assigned'],
    ['no booking', 'nothing-here', 'not-assigned'],
    ['an id that is no id', '../x', 'not-assigned'],
  ])('finds %s %s', async (_what, id, kind) => {
    expect((await checkAssignment(id)).kind).toBe(kind)
  })
})

describe('submitting a captioner session', () => {
  it('keeps a recording failed by the server cached; the retry attaches to the same session once', async () => {
    const recording = await recordInto('live-a', 3)
    expect(recording.recoveryId).toBe(captionerRecoveryId('live-a'))
    await injectFault(server, '/self/uploads', 500, 'POST')
    let cachedAt = ''
    await expect(
      submitCaptionerRecording({
        sessionId: 'live-a',
        title: 'Genetics seminar',
        recording,
        onProgress: () => {},
        onCached: (id) => (cachedAt = id),
      }),
    ).rejects.toMatchObject({ name: 'ApiError', status: 500 })
    expect(cachedAt).toBe(recording.recoveryId)
    const [entry] = useUploadRecoveryStore.getState().pendingSessions
    expect(entry).toMatchObject({ type: 'captioner-session', localSessionId: 'live-a', durationMs: 3000 })
    expect(await getRecoveryChunks(recording.recoveryId)).toHaveLength(3)

    // A new take of the same session is cached beside it, never over it.
    expect(await freshCaptionerRecoveryId('live-a')).not.toBe(recording.recoveryId)

    const progress: [number, number][] = []
    await retryCaptionerUpload({
      sessionId: 'live-a',
      recoveryId: recording.recoveryId,
      fallbackTitle: 'unused',
      onProgress: (done, total) => progress.push([done, total]),
    })
    expect(progress.at(-1)).toEqual([1, 1])
    expect(useUploadRecoveryStore.getState().pendingSessions).toEqual([])
    expect(await getRecoveryBlob(recording.recoveryId)).toBeNull()

    const sessions = (await callAs(server, captioner, 'GET', '/self/sessions')).json.data as { id: string }[]
    expect(sessions.map((session) => session.id)).toEqual(['live-a'])
    const detail = (await callAs(server, captioner, 'GET', '/self/sessions/live-a')).json.data
    const audio = detail.uploads.filter((upload: { type: string }) => upload.type === 'qv-instant-session')
    expect(audio).toHaveLength(1)
    expect(sameBytes(await storedBytes(server, captioner, audio[0].id), await bytesOf(recording.audioBlob))).toBe(true)
    expect((await checkAssignment('live-a')).kind).toBe('submitted')
  })

  it('caches a recording whole when a chunk never reached the cache, and lets the partial copy go after', async () => {
    const recording = await recordInto('live-b', 2)
    const whole = { ...recording, audioBlob: new Blob([recording.audioBlob, new Blob([patternBytes(500, 9)])]) }
    let cachedAt = ''
    await injectFault(server, '/self/uploads', 503, 'POST')
    await expect(
      submitCaptionerRecording({
        sessionId: 'live-b',
        title: 'Genetics seminar',
        recording: { ...whole, cachedWhole: false },
        onProgress: () => {},
        onCached: (id) => (cachedAt = id),
      }),
    ).rejects.toThrow()
    expect(cachedAt).toBe(`${recording.recoveryId}-whole`)
    expect(useUploadRecoveryStore.getState().pendingSessions.map((entry) => entry.recoveryId)).toEqual([cachedAt])
    expect(await getRecoveryChunks(recording.recoveryId)).toEqual([])
    const kept = await getRecoveryBlob(cachedAt)
    expect(kept && sameBytes(await bytesOf(kept), await bytesOf(whole.audioBlob))).toBe(true)
  })

  it('says the recording is gone when neither the cache nor the page holds it', async () => {
    await expect(
      retryCaptionerUpload({ sessionId: 'live-b', recoveryId: 'captioner-nowhere', fallbackTitle: 'x' }),
    ).rejects.toThrow('Recovery blob not found in IndexedDB')
  })
})
