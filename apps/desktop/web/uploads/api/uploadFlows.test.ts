import '../testing/nodeBlobs'
import { setLogThreshold } from '../../core/logger'
import { createUpload } from './uploadApi'
import { uploadFile, uploadInstantSession, uploadRecording, uploadSupplementary } from './uploadFlows'
import { uploadMultipart } from './uploadMultipart'
import {
  failNextPart,
  injectFault,
  patternBytes,
  sameBytes,
  storedBytes,
  uploadRecord,
  withSignedInAccount,
} from '../testing/uploadServer'

const local = withSignedInAccount('Uploader')

async function sessionOf(sessionId: string) {
  const answer = await fetch(`${local.server.url}/self/sessions/${sessionId}`, {
    headers: { Authorization: `Bearer ${local.account.accessToken}` },
  })
  return ((await answer.json()) as { data: { title: string; uploads: { id: string; type: string }[] } }).data
}

describe('upload flows against the local server', () => {
  it('sends a 12 MiB file in three parts, reporting each, and the stored file is byte-identical', async () => {
    const bytes = patternBytes(12 * 1024 * 1024)
    const progress: [number, number][] = []
    const uploadId = await uploadFile({
      file: new File([bytes], 'Week 3.Lecture.MP4', { type: 'video/mp4' }),
      title: 'Week 3',
      filename: 'Week 3.Lecture.MP4',
      durationMs: 65_000,
      onProgress: (done, total) => progress.push([done, total]),
    })
    expect(progress).toEqual([
      [0, 3],
      [1, 3],
      [2, 3],
      [3, 3],
    ])
    expect(sameBytes(await storedBytes(local.server, local.account, uploadId), bytes)).toBe(true)
    const record = await uploadRecord(local.server, local.account, uploadId)
    expect(record).toMatchObject({
      type: 'qv-video',
      mimeType: 'video/mp4',
      filename: 'Week 3.Lecture.MP4',
      sizeBytes: bytes.length,
      duration: 65_000,
    })
    expect((await sessionOf(record.sessionId as string)).title).toBe('Week 3')
  })

  it.each([
    ['exactly one part', 5_242_880],
    ['one byte over a part', 5_242_881],
    ['nothing at all', 0],
  ])('stores a file of %s whole', async (_label, size) => {
    const bytes = patternBytes(size, size)
    const progress: number[] = []
    const uploadId = await uploadFile({
      file: new File([bytes], 'notes.bin', { type: '' }),
      title: 'Sizes',
      filename: 'notes.bin',
      durationMs: null,
      onProgress: (_done, total) => progress.push(total),
    })
    expect(progress[0]).toBe(size > 5_242_880 ? 2 : 1)
    expect(sameBytes(await storedBytes(local.server, local.account, uploadId), bytes)).toBe(true)
    expect(await uploadRecord(local.server, local.account, uploadId)).toMatchObject({
      type: 'qv-supplementary',
      mimeType: 'application/octet-stream',
    })
  })

  it('files a recording without a type as WebM audio in a session of its own', async () => {
    const localSessionId = crypto.randomUUID()
    const bytes = patternBytes(3000)
    const { sessionId, uploadId } = await uploadRecording({
      localSessionId,
      title: 'Seminar',
      audioBlob: new Blob([bytes]),
      durationMs: 3000,
    })
    expect(await uploadRecord(local.server, local.account, uploadId)).toMatchObject({
      sessionId,
      type: 'qv-desktop-recording',
      mimeType: 'audio/webm',
      filename: 'recording.webm',
      duration: 3000,
    })
    const session = await sessionOf(sessionId)
    expect(session.title).toBe('Seminar')
    expect(sameBytes(await storedBytes(local.server, local.account, uploadId), bytes)).toBe(true)

    const captioned = await uploadInstantSession({
      localSessionId: crypto.randomUUID(),
      title: 'Live',
      audioBlob: new Blob([bytes], { type: 'audio/webm;codecs=opus' }),
      durationMs: 1000,
    })
    expect((await sessionOf(captioned)).uploads.map((upload) => upload.type)).toEqual(['qv-instant-session'])
  })

  it('attaches a supplementary file to an existing session under its own name', async () => {
    const { sessionId } = await uploadRecording({
      localSessionId: crypto.randomUUID(),
      title: 'With slides',
      audioBlob: new Blob(['a']),
      durationMs: 1,
    })
    const uploadId = await uploadSupplementary({
      sessionId,
      file: new File(['%PDF-1.4'], 'Slides.Final.PDF', { type: 'application/pdf' }),
    })
    expect(await uploadRecord(local.server, local.account, uploadId)).toMatchObject({
      sessionId,
      type: 'qv-supplementary',
      filename: 'Slides.Final.PDF',
      duration: null,
    })
    expect((await sessionOf(sessionId)).uploads).toHaveLength(2)
  })

  it('stops at a part that storage refuses, naming only its status in the error and the log', async () => {
    const restore = failNextPart(local.server, 2, 500)
    const logged: unknown[][] = []
    setLogThreshold('error')
    const spy = vi.spyOn(console, 'error').mockImplementation((...args) => void logged.push(args))
    const progress: number[] = []
    try {
      const upload = uploadRecording({
        localSessionId: crypto.randomUUID(),
        title: 'Broken',
        audioBlob: new Blob([patternBytes(11 * 1024 * 1024)]),
        durationMs: 1,
        onProgress: (done) => progress.push(done),
      })
      await expect(upload).rejects.toThrow(/^Upload failed with status 500$/)
    } finally {
      restore()
      spy.mockRestore()
      setLogThreshold('silent')
    }
    expect(progress).toEqual([0, 1])
    expect(JSON.stringify(logged)).toContain('Part upload failed: 500')
    expect(JSON.stringify(logged)).not.toContain('Injected fault')
  })

  it('refuses to complete when a part is answered without an ETag', async () => {
    const { sessionId } = await uploadRecording({
      localSessionId: crypto.randomUUID(),
      title: 'Host',
      audioBlob: new Blob(['a']),
      durationMs: 1,
    })
    const upload = await createUpload({
      sessionId,
      type: 'qv-supplementary',
      duration: null,
      mimeType: 'text/plain',
      fileExtension: 'txt',
    })
    // A success that carries no ETag header, as storage that hides it from pages would answer.
    await injectFault(local.server, `/storage/parts/${upload.id}/1`, 200, 'PUT')
    await expect(uploadMultipart(upload.id, new Blob(['hello']))).rejects.toThrow(
      'Part upload answered without an ETag: the storage must expose its ETag header',
    )
    expect((await uploadRecord(local.server, local.account, upload.id)).sizeBytes).toBeNull()
  })

  it('stops before any upload when the session comes back without an id', async () => {
    await injectFault(local.server, '/self/sessions', 200, 'POST')
    await expect(
      uploadFile({
        file: new File(['x'], 'a.pdf', { type: 'application/pdf' }),
        title: 'No id',
        filename: 'a.pdf',
        durationMs: null,
      }),
    ).rejects.toThrow('Session was not created on the server')
  })
})
