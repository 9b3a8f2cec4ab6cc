// A session with a recording, made over the API as the upload page makes it: the session,
// the upload, its one part sent straight to storage, the completion.
import assert from 'node:assert/strict'
import { readFile, stat } from 'node:fs/promises'
import { callWithToken } from './accounts.mjs'
import { waitUntil } from './desktop-host.mjs'

/** Uploads a WAV as a new session's recording; resolves to { sessionId, uploadId }. */
export async function uploadRecordingSession(server, token, { title, file, durationMs }) {
  const call = (method, path, body) => callWithToken(server, token, method, path, body)
  const session = await call('POST', '/self/sessions', { title, localSessionId: crypto.randomUUID() })
  assert.equal(session.status, 201, JSON.stringify(session.json))
  const sessionId = session.json.data.id
  const { size } = await stat(file)
  const upload = await call('POST', '/self/uploads', {
    sessionId,
    type: 'qv-desktop-recording',
    duration: durationMs,
    mimeType: 'audio/wav',
    fileExtension: 'wav',
    multipart: true,
    fileSize: size,
    title,
  })
  assert.equal(upload.status, 201, JSON.stringify(upload.json))
  const uploadId = upload.json.data.id
  const url = await call('POST', `/self/uploads/${uploadId}/create-multipart-upload-url`, { partNumber: 1 })
  assert.equal(url.status, 200, JSON.stringify(url.json))
  const put = await fetch(url.json.data, { method: 'PUT', body: await readFile(file) })
  assert.equal(put.status, 200)
  const eTag = (put.headers.get('ETag') ?? '').replaceAll('"', '')
  const done = await call('POST', `/self/uploads/${uploadId}/complete-multipart-upload`, {
    parts: [{ partNumber: 1, eTag }],
    compressed: false,
  })
  assert.equal(done.status, 200, JSON.stringify(done.json))
  return { sessionId, uploadId }
}

/** Waits until the server transcribed the upload; resolves to its words. */
export async function waitForTranscript(server, token, uploadId, timeoutMs = 180_000) {
  return waitUntil(
    'the transcript',
    async () => {
      const voice = await callWithToken(server, token, 'GET', `/self/uploads/${uploadId}/voices/default`)
      const words = voice.json?.data?.alignmentJson
      return Array.isArray(words) && words.length > 0 ? words : null
    },
    timeoutMs,
  )
}
