import '../testing/nodeBlobs'
import 'fake-indexeddb/auto'
import { createUploadRecoveryStore, useUploadRecoveryStore, type PendingSession } from '../../core/stores'
import { failNextPart, patternBytes, sameBytes, storedBytes, withSignedInAccount } from '../testing/uploadServer'
import './cacheHooks'
import { clearRecordingRecovery } from './clearRecordingRecovery'
import { cacheRecordingChunk } from './recordingChunks'
import { uploadFileWithRecovery, uploadRecordingWithRecovery } from './uploadWithRecovery'

// Every cache write or delete and every upload of the flows under test passes a gate: a test
// can stop the flow there for good, as a crash would, or make that one step fail.
const gate = vi.hoisted(() => {
  const state = {
    stopAt: -1,
    step: 0,
    mode: 'crash' as 'crash' | 'fail',
    frozen: false,
    reached: (_name: string) => {},
    uploaded: false,
    reset(stopAt: number, mode: 'crash' | 'fail') {
      Object.assign(state, { stopAt, mode, step: 0, frozen: false, uploaded: false })
    },
    gated<A extends unknown[], R>(name: string, run: (...args: A) => Promise<R>) {
      return (...args: A): Promise<R> => {
        if (state.frozen) return new Promise<R>(() => {})
        const step = state.step++
        if (step === state.stopAt) {
          state.reached(name)
          if (state.mode === 'crash') {
            state.frozen = true
            return new Promise<R>(() => {})
          }
          return Promise.reject(new Error(`fault at ${name}`))
        }
        return run(...args).then((result) => {
          if (name.startsWith('upload')) state.uploaded = true
          return result
        })
      }
    },
  }
  return state
})

vi.mock('./recoveryCache', async (importOriginal) => {
  const real = await importOriginal<typeof import('./recoveryCache')>()
  return {
    ...real,
    putRecoveryBlob: gate.gated('cache the whole blob', real.putRecoveryBlob),
    deleteRecoveryEntry: gate.gated('delete cached bytes', real.deleteRecoveryEntry),
  }
})
vi.mock('../api/uploadFlows', async (importOriginal) => {
  const real = await importOriginal<typeof import('../api/uploadFlows')>()
  return {
    ...real,
    uploadRecording: gate.gated('upload the recording', real.uploadRecording),
    uploadFile: gate.gated('upload the file', real.uploadFile),
  }
})

const cache = await vi.importActual<typeof import('./recoveryCache')>('./recoveryCache')

const local = withSignedInAccount('Recoverer')

beforeEach(async () => {
  gate.reset(-1, 'crash')
  useUploadRecoveryStore.getState().clearAllPendingSessions()
  await cache.clearRecoveryDb()
})

const actions = () => {
  const { addPendingSession, removePendingSession } = useUploadRecoveryStore.getState()
  return {
    addPendingSession: (entry: PendingSession) => {
      if (gate.frozen) return
      addPendingSession(entry)
    },
    removePendingSession: (id: string) => {
      if (gate.frozen) return
      removePendingSession(id)
    },
  }
}

async function waitFor(check: () => Promise<boolean>): Promise<void> {
  while (!(await check())) await new Promise((resolve) => setTimeout(resolve, 20))
}

const text = async (blob: Blob | null) => (blob === null ? null : new Uint8Array(await blob.arrayBuffer()))

/** The persisted pending list, as a restarted window would read it, with each entry's cached bytes. */
async function afterRestart() {
  const entries = createUploadRecoveryStore().getState().pendingSessions
  return Promise.all(
    entries.map(async (entry) => ({ entry, bytes: await text(await cache.getRecoveryBlob(entry.recoveryId)) })),
  )
}

/** A recording of three one-second chunks, continued from a recovered original. */
async function recordingInChunks() {
  const original = patternBytes(2000, 1)
  await cache.putRecoveryBlob('recovered-original', new Blob([original], { type: 'audio/webm' }))
  useUploadRecoveryStore.getState().addPendingSession({
    recoveryId: 'recovered-original',
    type: 'recording',
    title: 'Lecture',
    filename: 'recording.webm',
    mimeType: 'audio/webm',
    durationMs: 2000,
    blobSizeBytes: original.length,
    createdAt: Date.now(),
  })
  const chunks = [0, 1, 2].map((index) => patternBytes(1000, 10 + index))
  chunks.forEach(
    (chunk, chunkIndex) =>
      void cacheRecordingChunk({
        kind: 'audio',
        recoveryId: 'recording-1',
        chunkIndex,
        chunk: new Blob([chunk]),
        mimeType: 'audio/webm',
        title: ' Lecture ',
      }),
  )
  await waitFor(async () => (await cache.getRecoveryChunks('recording-1')).length === 3)
  const joinedChunks = new Uint8Array(await new Blob(chunks).arrayBuffer())
  const whole = new Uint8Array(await new Blob([original, ...chunks]).arrayBuffer())
  return { original, joinedChunks, whole }
}

describe('uploads with recovery', () => {
  it('keeps a failed file upload listed once with its bytes, and leaves nothing once an upload completes', async () => {
    const bytes = patternBytes(6 * 1024 * 1024)
    const file = new File([bytes], 'Lecture.mp4', { type: 'video/mp4' })
    const restore = failNextPart(local.server, 2, 503)
    try {
      await expect(
        uploadFileWithRecovery({ file, title: 'Week 1', filename: 'Lecture.mp4', durationMs: 1000 }, actions()),
      ).rejects.toThrow('Upload failed with status 503')
    } finally {
      restore()
    }
    const [kept, ...others] = await afterRestart()
    expect(others).toEqual([])
    if (!kept) throw new Error('the failed upload left no entry')
    expect(kept.entry).toMatchObject({
      type: 'file-upload',
      title: 'Week 1',
      filename: 'Lecture.mp4',
      mimeType: 'video/mp4',
      durationMs: 1000,
      blobSizeBytes: bytes.length,
    })
    expect(sameBytes(kept.bytes!, bytes)).toBe(true)

    useUploadRecoveryStore.getState().clearAllPendingSessions()
    const uploadId = await uploadFileWithRecovery(
      { file, title: 'Week 1', filename: 'Lecture.mp4', durationMs: 1000 },
      actions(),
    )
    expect(await afterRestart()).toEqual([])
    expect(sameBytes(await storedBytes(local.server, local.account, uploadId), bytes)).toBe(true)
  })

  it('uploads without protection when the cache is full, and the pending list is as it was', async () => {
    const before = useUploadRecoveryStore.getState().pendingSessions
    const put = vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError')
    })
    try {
      const { uploadId } = await uploadRecordingWithRecovery(
        {
          localSessionId: crypto.randomUUID(),
          title: 'Full disk',
          audioBlob: new Blob(['abc'], { type: 'audio/webm' }),
          durationMs: 1000,
        },
        actions(),
      )
      expect(new TextDecoder().decode(await storedBytes(local.server, local.account, uploadId))).toBe('abc')
    } finally {
      put.mockRestore()
    }
    expect(useUploadRecoveryStore.getState().pendingSessions).toBe(before)
  })

  it('keeps the chunks when the whole recording cannot be cached and its upload fails', async () => {
    const { joinedChunks } = await recordingInChunks()
    gate.reset(0, 'fail')
    const restore = failNextPart(local.server, 1, 500)
    try {
      await expect(
        uploadRecordingWithRecovery(
          {
            localSessionId: crypto.randomUUID(),
            title: 'Lecture',
            audioBlob: new Blob([joinedChunks]),
            durationMs: 3000,
          },
          actions(),
          { recordingRecoveryId: 'recording-1' },
        ),
      ).rejects.toThrow('Upload failed with status 500')
    } finally {
      restore()
    }
    const listed = await afterRestart()
    const chunked = listed.find(({ entry }) => entry.recoveryId === 'recording-1')
    expect(chunked?.entry).toMatchObject({ title: 'Lecture', durationMs: 3000, blobSizeBytes: 3000 })
    expect(sameBytes(chunked!.bytes!, joinedChunks)).toBe(true)
  })

  it.each([
    ['stops for good', 'crash'],
    ['fails', 'fail'],
  ] as const)('loses nothing when the save %s at any step', async (_label, mode) => {
    // A whole run first: how many gated steps a save takes.
    await recordingInChunks()
    const input = (whole: Uint8Array<ArrayBuffer>) => ({
      localSessionId: crypto.randomUUID(),
      title: 'Lecture',
      audioBlob: new Blob([whole], { type: 'audio/webm' }),
      durationMs: 5000,
    })
    const replaces = { recordingRecoveryId: 'recording-1', resumedFromRecoveryId: 'recovered-original' }
    const { whole: firstWhole } = await recordingInChunks()
    await uploadRecordingWithRecovery(input(firstWhole), actions(), replaces)
    const steps = gate.step
    expect(steps).toBeGreaterThanOrEqual(5)

    for (let stopAt = 0; stopAt < steps; stopAt += 1) {
      useUploadRecoveryStore.getState().clearAllPendingSessions()
      await cache.clearRecoveryDb()
      const { original, joinedChunks, whole } = await recordingInChunks()
      const stopped = new Promise<string>((resolve) => (gate.reached = resolve))
      gate.reset(stopAt, mode)
      const save = uploadRecordingWithRecovery(input(whole), actions(), replaces).then(
        () => 'saved',
        () => 'failed',
      )
      const step = await stopped
      if (mode === 'fail') await save
      const listed = await afterRestart()
      const has = (bytes: Uint8Array) =>
        listed.some((cached) => cached.bytes !== null && sameBytes(cached.bytes, bytes))
      const recoverable = has(whole) || (has(joinedChunks) && has(original))
      expect({ stopAt, step, safe: gate.uploaded || recoverable }).toEqual({ stopAt, step, safe: true })
      // Nothing listed points at bytes that are gone.
      expect(listed.filter((cached) => cached.bytes === null).map((cached) => cached.entry.recoveryId)).toEqual([])
    }
  })

  it('clears only the recording’s own chunks, or the recovery it continued too', async () => {
    await recordingInChunks()
    await clearRecordingRecovery({ recordingRecoveryId: 'recording-1' })
    expect((await afterRestart()).map(({ entry }) => entry.recoveryId)).toEqual(['recovered-original'])
    await clearRecordingRecovery({ recordingRecoveryId: 'recording-1', resumedFromRecoveryId: 'recovered-original' })
    expect(await afterRestart()).toEqual([])
    expect(await cache.getRecoveryBlob('recovered-original')).toBeNull()
  })

  it('lists nothing cleared when the window closes before its bytes are deleted', async () => {
    await recordingInChunks()
    const stopped = new Promise<string>((resolve) => (gate.reached = resolve))
    gate.reset(0, 'crash')
    void clearRecordingRecovery({ recordingRecoveryId: 'recording-1', resumedFromRecoveryId: 'recovered-original' })
    expect(await stopped).toBe('delete cached bytes')
    expect(await afterRestart()).toEqual([])
  })

  it('counts a hundred chunks into one entry dated by the first', async () => {
    const first = Date.now()
    for (let chunkIndex = 0; chunkIndex < 100; chunkIndex += 1)
      void cacheRecordingChunk({
        kind: 'screen',
        recoveryId: 'screen-recording-1',
        chunkIndex,
        chunk: new Blob(['x'.repeat(chunkIndex + 1)]),
        mimeType: 'video/webm',
        title: '  ',
      })
    await waitFor(async () => (await cache.getRecoveryChunks('screen-recording-1')).length === 100)
    const [entry, ...others] = useUploadRecoveryStore.getState().pendingSessions
    expect(others).toEqual([])
    if (!entry) throw new Error('the chunks left no entry')
    expect(entry).toMatchObject({
      type: 'recording',
      title: 'Untitled screen recording',
      filename: 'screen-recording.webm',
      durationMs: 100_000,
      blobSizeBytes: 5050,
    })
    expect(entry.createdAt).toBeGreaterThanOrEqual(first)
    expect(entry.createdAt).toBeLessThanOrEqual(Date.now())
    expect((await cache.getRecoveryBlob('screen-recording-1'))?.size).toBe(5050)
  })
})
