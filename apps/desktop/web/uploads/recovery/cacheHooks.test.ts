import '../testing/nodeBlobs'
import 'fake-indexeddb/auto'
import { clearUserData } from '../../core/auth'
import { useUploadRecoveryStore } from '../../core/stores'
import { getRecoveryBlob, putRecoveryBlob, putRecoveryChunk } from '../index'

async function waitFor(check: () => Promise<boolean>): Promise<void> {
  while (!(await check())) await new Promise((resolve) => setTimeout(resolve, 20))
}

describe('the recovery cache at sign-out', () => {
  it('is emptied with the pending list, unless the unsent recordings are kept', async () => {
    const entry = {
      recoveryId: 'r',
      type: 'recording' as const,
      title: 'T',
      filename: 'recording.webm',
      mimeType: 'audio/webm',
      durationMs: 1,
      blobSizeBytes: 1,
      createdAt: Date.now(),
    }
    await putRecoveryBlob('file', new Blob(['f']))
    await putRecoveryChunk('r', 0, new Blob(['c']))
    useUploadRecoveryStore.getState().addPendingSession(entry)

    clearUserData({ keepUnsentRecordings: true })
    expect(useUploadRecoveryStore.getState().pendingSessions).toEqual([entry])
    expect(await (await getRecoveryBlob('r'))?.text()).toBe('c')

    clearUserData()
    expect(useUploadRecoveryStore.getState().pendingSessions).toEqual([])
    await waitFor(async () => (await getRecoveryBlob('file')) === null && (await getRecoveryBlob('r')) === null)
  })
})
