import '../testing/nodeBlobs'
import 'fake-indexeddb/auto'
import type { PendingSession } from '../../core/stores'
import { patternBytes, sameBytes, storedBytes, uploadRecord, withSignedInAccount } from '../testing/uploadServer'
import { recoverPendingSession } from './recoverPendingSession'
import { clearRecoveryDb, putRecoveryBlob, putRecoveryChunk } from './recoveryCache'

const local = withSignedInAccount('Recoverer')
beforeEach(() => clearRecoveryDb())

const pending = (
  fields: Partial<PendingSession> & Pick<PendingSession, 'recoveryId' | 'type' | 'mimeType'>,
): PendingSession => ({
  title: 'Recovered',
  filename: 'recording.webm',
  durationMs: null,
  blobSizeBytes: 0,
  createdAt: Date.now(),
  ...fields,
})

/** The one upload of the newest session, the recovery's. */
async function uploadOfNewestSession() {
  const answer = await fetch(`${local.server.url}/self/sessions`, {
    headers: { Authorization: `Bearer ${local.account.accessToken}` },
  })
  const sessions = ((await answer.json()) as { data: { id: string; createdAt: string; uploads: { id: string }[] }[] })
    .data
  const newest = sessions.reduce((a, b) => (a.createdAt >= b.createdAt ? a : b))
  const [upload] = newest.uploads
  if (!upload) throw new Error('the newest session has no upload')
  return upload.id
}

describe('recovering a cached entry', () => {
  it('estimates the length of a recording that never learnt it, and keeps it audio of its own type', async () => {
    const bytes = patternBytes(600_000)
    const chunks = [bytes.slice(0, 250_000), bytes.slice(250_000)]
    await putRecoveryChunk('recording-a', 1, new Blob([chunks[1]!]))
    await putRecoveryChunk('recording-a', 0, new Blob([chunks[0]!]))
    const entry = pending({
      recoveryId: 'recording-a',
      type: 'recording',
      mimeType: 'audio/ogg;codecs=opus',
      title: 'Interrupted',
    })
    expect(await recoverPendingSession(entry, () => {})).toBe('uploaded')
    const uploadId = await uploadOfNewestSession()
    expect(await uploadRecord(local.server, local.account, uploadId)).toMatchObject({
      type: 'qv-desktop-recording',
      mimeType: 'audio/ogg;codecs=opus',
      duration: 100_000,
    })
    expect(sameBytes(await storedBytes(local.server, local.account, uploadId), bytes)).toBe(true)
  })

  it('sends a screen recording up as a video under its own name', async () => {
    await putRecoveryChunk('screen-recording-b', 0, new Blob([patternBytes(4000)]))
    const entry = pending({
      recoveryId: 'screen-recording-b',
      type: 'recording',
      mimeType: 'video/webm',
      filename: 'screen-recording.webm',
      durationMs: 4000,
    })
    const progress: [number, number][] = []
    await recoverPendingSession(entry, (done, total) => progress.push([done, total]))
    expect(progress).toEqual([
      [0, 1],
      [1, 1],
    ])
    expect(await uploadRecord(local.server, local.account, await uploadOfNewestSession())).toMatchObject({
      type: 'qv-video',
      mimeType: 'video/webm',
      filename: 'screen-recording.webm',
      duration: 4000,
    })
  })

  it('uploads a cached file under its name and type with its own duration, and reports bytes that are gone', async () => {
    await putRecoveryBlob('file-c', new Blob([patternBytes(1200)], { type: 'application/pdf' }))
    const entry = pending({
      recoveryId: 'file-c',
      type: 'file-upload',
      mimeType: 'application/pdf',
      filename: 'Handout.PDF',
    })
    await recoverPendingSession(entry, () => {})
    expect(await uploadRecord(local.server, local.account, await uploadOfNewestSession())).toMatchObject({
      type: 'qv-document',
      filename: 'Handout.PDF',
      duration: null,
      sizeBytes: 1200,
    })
    expect(
      await recoverPendingSession(
        pending({ recoveryId: 'never-cached', type: 'file-upload', mimeType: 'application/pdf' }),
        () => {},
      ),
    ).toBe('missing')
  })
})
