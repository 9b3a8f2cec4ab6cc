// Uploads made over the API as the upload page makes them: the session when it is new, the
// upload, its parts (5 MiB each, as the server takes them) sent straight to storage, the completion.
import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { callWithToken } from './accounts.mjs'
import { waitUntil } from './desktop-host.mjs'

/** Uploads a WAV as a new session's recording; resolves to { sessionId, uploadId }. */
export async function uploadRecordingSession(server, token, { title, file, durationMs }) {
  const session = await callWithToken(server, token, 'POST', '/self/sessions', {
    title,
    localSessionId: crypto.randomUUID(),
  })
  assert.equal(session.status, 201, JSON.stringify(session.json))
  const sessionId = session.json.data.id
  const uploadId = await uploadToSession(server, token, {
    sessionId,
    type: 'qv-desktop-recording',
    name: title,
    mimeType: 'audio/wav',
    bytes: await readFile(file),
    durationMs,
  })
  return { sessionId, uploadId }
}

// The server takes a part of at most 5 MiB and 1 KiB.
const partBytes = 5 * 1024 * 1024

/**
 * Stores bytes as an upload of an existing session; resolves to the upload's id.
 * `expectStatus` is what creating it must answer (a refused upload resolves to null).
 */
export async function uploadToSession(
  server,
  token,
  { sessionId, type, name, mimeType, bytes, durationMs = null, expectStatus = 201 },
) {
  const call = (method, path, body) => callWithToken(server, token, method, path, body)
  const upload = await call('POST', '/self/uploads', {
    sessionId,
    type,
    duration: durationMs,
    mimeType,
    fileExtension: name.includes('.') ? name.split('.').pop() : mimeType.split('/').pop(),
    multipart: true,
    fileSize: bytes.length,
    title: name,
  })
  assert.equal(upload.status, expectStatus, JSON.stringify(upload.json))
  if (expectStatus !== 201) return null
  const uploadId = upload.json.data.id
  const parts = []
  for (
    let offset = 0, partNumber = 1;
    offset < bytes.length || partNumber === 1;
    offset += partBytes, partNumber += 1
  ) {
    const url = await call('POST', `/self/uploads/${uploadId}/create-multipart-upload-url`, { partNumber })
    assert.equal(url.status, 200, JSON.stringify(url.json))
    const put = await fetch(url.json.data, { method: 'PUT', body: bytes.subarray(offset, offset + partBytes) })
    assert.equal(put.status, 200)
    parts.push({ partNumber, eTag: (put.headers.get('ETag') ?? '').replaceAll('"', '') })
  }
  const done = await call('POST', `/self/uploads/${uploadId}/complete-multipart-upload`, {
    parts,
    compressed: false,
  })
  assert.equal(done.status, 200, JSON.stringify(done.json))
  return uploadId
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
