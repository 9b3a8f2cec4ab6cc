import { createUploadRecoveryStore, type PendingSession } from './UploadRecoveryStore'

const now = Date.UTC(2026, 3, 6, 12, 0, 0)

function pending(recoveryId: string, change: Partial<PendingSession> = {}): PendingSession {
  return {
    recoveryId,
    type: 'recording',
    title: `Lecture ${recoveryId}`,
    filename: 'recording.webm',
    mimeType: 'audio/webm',
    blobSizeBytes: 1024,
    createdAt: now,
    ...change,
  }
}

beforeEach(() => {
  localStorage.clear()
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(now)
})

afterEach(() => vi.useRealTimers())

describe('UploadRecoveryStore', () => {
  it('appends entries in the order they were added', () => {
    const store = createUploadRecoveryStore()
    store.getState().addPendingSession(pending('a'))
    store.getState().addPendingSession(pending('b'))
    expect(store.getState().pendingSessions.map((p) => p.recoveryId)).toEqual(['a', 'b'])
  })

  it('an entry added again with a listed recoveryId replaces the old one where it stands', () => {
    const store = createUploadRecoveryStore()
    store.getState().addPendingSession(pending('a'))
    store.getState().addPendingSession(pending('b'))
    store.getState().addPendingSession(pending('a', { title: 'Renamed', durationMs: 4000, blobSizeBytes: 2048 }))
    expect(store.getState().pendingSessions).toEqual([
      pending('a', { title: 'Renamed', durationMs: 4000, blobSizeBytes: 2048 }),
      pending('b'),
    ])
  })

  it('removes an entry and leaves the list alone when none matches', () => {
    const store = createUploadRecoveryStore()
    store.getState().addPendingSession(pending('a'))
    const before = store.getState().pendingSessions
    store.getState().removePendingSession('missing')
    expect(store.getState().pendingSessions).toBe(before)
    store.getState().removePendingSession('a')
    expect(store.getState().pendingSessions).toEqual([])
  })

  it('survives a restart, with whom its entries are kept for, and clears both', () => {
    createUploadRecoveryStore().getState().addPendingSession(pending('a'))
    createUploadRecoveryStore().getState().keepForUser('user-1')
    const restarted = createUploadRecoveryStore()
    expect(restarted.getState().pendingSessions).toEqual([pending('a')])
    expect(restarted.getState().keptForUserId).toBe('user-1')
    restarted.getState().clearAllPendingSessions()
    expect(createUploadRecoveryStore().getState().pendingSessions).toEqual([])
    expect(createUploadRecoveryStore().getState().keptForUserId).toBeNull()
  })
})
