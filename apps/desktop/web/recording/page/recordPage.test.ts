// @vitest-environment node
import 'fake-indexeddb/auto'
import { setLogThreshold } from '../../core/logger'
import { useActiveRecordingStore, useUploadRecoveryStore, type PendingSession } from '../../core/stores'
import { clearRecoveryDb, getRecoveryChunks, isRecordingInProgress, putRecoveryBlob } from '../../uploads'
import { getRecordingHandoff, resetRecordingHandoff, type HandoffRecorder } from '../handoff/recordingHandoff'
import { cacheChunkInOrder } from './chunkCache'
import { indicatorReports } from './indicatorReports'
import { durationSecondsOf, loadRecoveredRecording } from './loadRecoveredRecording'
import { idsForNewPage, recordingRecoveryId } from './recordingIds'

const recoveryId = 'recording-page-test'
const pendingOf = (id: string) =>
  useUploadRecoveryStore.getState().pendingSessions.find((entry) => entry.recoveryId === id)
const bytes = (size: number, mimeType = 'audio/webm;codecs=opus') =>
  new Blob([new Uint8Array(size)], { type: mimeType })

beforeAll(() => setLogThreshold('error'))

beforeEach(async () => {
  await clearRecoveryDb()
  useUploadRecoveryStore.getState().clearAllPendingSessions()
  useActiveRecordingStore.getState().deactivate()
  resetRecordingHandoff()
})

describe('caching the chunks of a recording', () => {
  it('caches each chunk in order and counts the three in the entry: 3,000 ms and the sum of their sizes', async () => {
    await cacheChunkInOrder(recoveryId, 0, bytes(100), 'audio/webm;codecs=opus', '  ')
    const createdAt = pendingOf(recoveryId)?.createdAt
    await cacheChunkInOrder(recoveryId, 1, bytes(200), 'audio/webm;codecs=opus', ' Week 3 ')
    await cacheChunkInOrder(recoveryId, 2, bytes(300), 'audio/webm;codecs=opus', ' Week 3 ')
    expect(pendingOf(recoveryId)).toEqual({
      recoveryId,
      type: 'recording',
      title: 'Week 3',
      filename: 'recording.webm',
      mimeType: 'audio/webm;codecs=opus',
      durationMs: 3000,
      blobSizeBytes: 600,
      createdAt,
    })
    expect((await getRecoveryChunks(recoveryId)).map((chunk) => chunk.size)).toEqual([100, 200, 300])
    // Not offered for recovery while this window still records into it.
    expect(isRecordingInProgress(recoveryId)).toBe(true)
  })

  it('titles the entry "Untitled recording" while the title is empty', async () => {
    await cacheChunkInOrder(recoveryId, 0, bytes(10), 'audio/webm', '')
    expect(pendingOf(recoveryId)?.title).toBe('Untitled recording')
  })

  it('rejects a chunk that cannot be cached and leaves the entry counting only what was kept', async () => {
    await cacheChunkInOrder(recoveryId, 0, bytes(100), 'audio/webm', 'Kept')
    // A full disk: the store refuses the write.
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementationOnce(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError')
    })
    await expect(cacheChunkInOrder(recoveryId, 1, bytes(50), 'audio/webm', 'Kept')).rejects.toThrow(
      'Chunk 1 of the recording could not be cached',
    )
    expect(pendingOf(recoveryId)).toMatchObject({ durationMs: 1000, blobSizeBytes: 100 })
  })
})

describe('loading a recording to recover', () => {
  const entry = (fields: Partial<PendingSession>): PendingSession => ({
    recoveryId,
    type: 'recording',
    title: 'Lecture',
    filename: 'recording.webm',
    mimeType: 'audio/webm',
    blobSizeBytes: 0,
    createdAt: Date.now(),
    ...fields,
  })

  it.each([
    [65_400, 10, 65],
    [null, 120_000, 20],
    [0, 120_000, 20],
    [undefined, 2_999, 0],
  ])('an entry of %s ms and %i bytes recovers as %i s', (durationMs, size, seconds) => {
    expect(durationSecondsOf(durationMs, size)).toBe(seconds)
  })

  it('gives no entry for an unknown id', async () => {
    expect(await loadRecoveredRecording('recording-unknown')).toEqual({ outcome: 'no-entry' })
  })

  it('removes an entry whose bytes are gone', async () => {
    useUploadRecoveryStore.getState().addPendingSession(entry({ durationMs: 5000 }))
    expect(await loadRecoveredRecording(recoveryId)).toEqual({ outcome: 'no-data' })
    expect(pendingOf(recoveryId)).toBeUndefined()
  })

  it('hands over the cached bytes typed as the entry says, with its title and duration', async () => {
    useUploadRecoveryStore.getState().addPendingSession(entry({ durationMs: null, blobSizeBytes: 120_000 }))
    await putRecoveryBlob(recoveryId, new Blob([new Uint8Array(120_000)]))
    const lookup = await loadRecoveredRecording(recoveryId)
    expect(lookup.outcome).toBe('found')
    if (lookup.outcome !== 'found') return
    expect(lookup.recording).toMatchObject({ title: 'Lecture', durationSeconds: 20 })
    expect(lookup.recording.blob).toMatchObject({ size: 120_000, type: 'audio/webm' })
  })
})

describe('the ids of a record page', () => {
  const parkRecorder = () => {
    getRecordingHandoff().mediaRecorder = { state: 'recording', pause() {}, resume() {} } as unknown as HandoffRecorder
  }

  it.each([
    ['nothing parked', false, true, 'new-id'],
    ['a parked recording shown by the indicator', true, true, 'parked-id'],
    ['a parked recorder the indicator no longer shows', true, false, 'new-id'],
  ])('%s: the page records under %s', (_case, parked, active, expected) => {
    if (parked) parkRecorder()
    if (active) useActiveRecordingStore.getState().activate('parked-id', 'Lecture', 'recording', 12)
    expect(idsForNewPage(() => 'new-id')).toEqual({
      localSessionId: expected,
      recoveryId: recordingRecoveryId(expected),
    })
  })
})

describe('the indicator follows the engine', () => {
  afterEach(() => vi.useRealTimers())

  it('shows a recording that counts while recording, holds while paused and goes at idle', () => {
    vi.useFakeTimers()
    const report = indicatorReports('local-1')
    const store = () => useActiveRecordingStore.getState()

    report('recording', 7, 'Lecture')
    expect(store()).toMatchObject({
      isActive: true,
      localSessionId: 'local-1',
      state: 'recording',
      elapsedSeconds: 7,
      title: 'Lecture',
    })
    vi.advanceTimersByTime(2000)
    expect(store().elapsedSeconds).toBe(9)

    report('paused', 9, 'Lecture')
    vi.advanceTimersByTime(3000)
    expect(store()).toMatchObject({ state: 'paused', elapsedSeconds: 9 })
    expect(getRecordingHandoff().timerInterval).toBeNull()

    report('recording', 9, 'Lecture 2')
    expect(getRecordingHandoff().timerInterval).not.toBeNull()
    report('idle', 0, '')
    expect(store()).toMatchObject({ isActive: false, elapsedSeconds: 0 })
    expect(getRecordingHandoff().timerInterval).toBeNull()
  })
})
