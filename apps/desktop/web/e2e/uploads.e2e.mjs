// The upload page and the recovery page in Debian's Chromium against a production build
// pointed at a local talvane-server: a WAV made by sox uploaded and transcribed for real,
// the 3-hour limit, and recovery entries discarded under a search and recovered.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdtemp, readFile, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { launchBrowser } from './lib/browser.mjs'
import { createChecks } from './lib/checks.mjs'
import { pointAtServers, sharedFrontEnd } from './lib/journey-build.mjs'
import { serveDirectory } from './lib/serve.mjs'
import { findNativeBuildDir, startServer } from './lib/talvane-server.mjs'

const nativeBuild = findNativeBuildDir()
if (!nativeBuild) {
  console.error('uploads: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)')
  process.exit(1)
}

const { check, finish } = createChecks('uploads')
const workDir = await mkdtemp(join(tmpdir(), 'talvane-uploads-'))
const site = await serveDirectory(sharedFrontEnd())
const server = await startServer(nativeBuild, { allowedOrigins: [site.url] })
const { context, close } = await launchBrowser()
await pointAtServers(context, server.url)
const page = await context.newPage()
const pageErrors = []
page.on('pageerror', (error) => pageErrors.push(error.message))
const uploadsCreated = []
page.on('request', (request) => {
  if (request.method() === 'POST' && new URL(request.url()).pathname === '/self/uploads')
    uploadsCreated.push(request.url())
})

const sox = (...args) => promisify(execFile)('sox', args)
const toneWav = join(workDir, 'tone.wav')
await sox('-n', '-r', '16000', '-c', '1', '-b', '16', toneWav, 'synth', '3', 'sine', '440')
const toneBytes = await readFile(toneWav)

const password = 'Corr3ct-Horse'
const email = 'uma.uploader@example.com'
const signUp = await server.api('POST', '/users', {
  firstName: 'Uma',
  lastName: 'Uploader',
  name: 'Uma Uploader',
  email,
  password,
  location: 'GB',
})
assert.equal(signUp.status, 201, JSON.stringify(signUp.json))
const token = signUp.json.data.auth.accessToken

async function asUma(path) {
  const response = await fetch(server.url + path, { headers: { Authorization: `Bearer ${token}` } })
  assert.equal(response.status, 200, `${path}: ${response.status}`)
  return (await response.json()).data
}
async function sessionTitled(title) {
  const found = (await asUma('/self/sessions')).find((session) => session.title === title)
  return found ? asUma(`/self/sessions/${found.id}`) : null
}
async function storedBytesOf(uploadId) {
  const link = await asUma(`/self/uploads/${uploadId}/get-presigned-url`)
  return Buffer.from(await (await fetch(link)).arrayBuffer())
}

const picker = () => page.getByLabel('Select file to upload')
const naming = () => page.getByRole('dialog', { name: 'Upload Session' })
let toneUploadId = ''
const toast = (text) => page.locator('[data-sonner-toast]').filter({ hasText: text })

try {
  await check('signing in reaches the dashboard', async () => {
    await page.goto(`${site.url}/login`)
    await page.getByPlaceholder('Email').fill(email)
    await page.getByPlaceholder('Password').fill(password)
    await page.getByRole('button', { name: 'Log in' }).click()
    await page.waitForURL((url) => url.pathname === '/dashboard')
  })

  await check('the upload page refuses a text file by its extension', async () => {
    await page.goto(`${site.url}/upload`)
    await page.getByText('Drag and drop or attach your file').waitFor()
    await picker().setInputFiles({ name: 'notes.TXT', mimeType: 'text/plain', buffer: Buffer.from('hello') })
    await page
      .getByText("Unsupported file type '.txt'. Supported formats: MP3, WAV, M4A, PDF, MP4, WEBM, and AVI")
      .waitFor()
    assert.equal(await naming().count(), 0)
  })

  await check('a WAV is named and uploaded whole, and the transcription dialog follows it', async () => {
    await picker().setInputFiles(toneWav)
    await naming().waitFor()
    // The length comes from a media element reading the file.
    await naming()
      .getByText(/^Audio · \.wav · 93\.8 KB · 0m 03s$/)
      .waitFor()
    assert.equal(await naming().getByLabel('File name').inputValue(), 'tone')
    await page.waitForFunction(() => document.activeElement?.id === 'upload-session-title')
    await naming().getByLabel('Session title').fill('  Tone lecture ')
    await naming().getByRole('button', { name: 'Upload' }).click()
    await page
      .getByRole('dialog', { name: /^Transcri/ })
      .getByText('Please wait a moment while we prepare your transcript.', { exact: false })
      .waitFor()
    const session = await sessionTitled('Tone lecture')
    assert.ok(session, 'the session was created')
    const [upload] = session.uploads
    assert.equal(upload.type, 'qv-desktop-recording')
    assert.equal(upload.mimeType, 'audio/wav')
    assert.ok((await storedBytesOf(upload.id)).equals(toneBytes), 'the stored file is the WAV as chosen')
    const pending = await page.evaluate(
      () => JSON.parse(localStorage.getItem('qv-upload-recovery') ?? '{}').state?.pendingSessions,
    )
    assert.deepEqual(pending, [])
    toneUploadId = upload.id
  })

  await check(
    'the server’s transcription reaches "Transcription complete!" and the page goes to the dashboard',
    async () => {
      // A server without speech has no route to an upload's voices: then there is nothing to wait for.
      const voices = await fetch(`${server.url}/self/uploads/${toneUploadId}/voices/list`, {
        headers: { Authorization: `Bearer ${token}` },
      })
      if (voices.status === 404 && (await voices.json()).message === 'Not found.') {
        console.log('       (this server makes no transcripts: the completion is not awaited)')
        return
      }
      // Done, the dialog no longer asks the user to wait.
      await page
        .getByRole('dialog', { name: 'Transcription complete!' })
        .filter({ hasNotText: 'Please wait' })
        .waitFor({ timeout: 180_000 })
      await toast('Transcription complete!').waitFor()
      await page.waitForURL((url) => url.pathname === '/dashboard')
      assert.ok((await sessionTitled('Tone lecture')).uploads[0].abstract, 'the upload has its abstract')
    },
  )

  await check('a file over three hours is refused on choosing and on submit, and nothing is uploaded', async () => {
    const longWav = join(workDir, 'long.wav')
    await sox('-n', '-r', '3000', '-c', '1', '-b', '8', longWav, 'synth', '10801', 'sine', '300')
    const before = uploadsCreated.length
    await page.goto(`${site.url}/upload`)
    await picker().setInputFiles(longWav)
    await toast('This file is longer than the 3 hour limit.').waitFor()
    await naming()
      .getByText(/3h 00m 01s$/)
      .waitFor()
    await naming().getByLabel('Session title').fill('Too long')
    await naming().getByRole('button', { name: 'Upload' }).click()
    await toast('Files longer than 3 hours cannot be uploaded.').waitFor()
    assert.equal(uploadsCreated.length, before)
    await naming().waitFor()
  })

  const day = 24 * 3_600_000
  /**
   * Puts entries into the page's recovery cache and pending list, each [recoveryId, type (null: not
   * listed), title, filename, mimeType, text (null: the tone's WAV), age in ms, bytes cached as 'blob',
   * 'chunk' or 'none'].
   */
  const seedRecovery = (entries) =>
    page.evaluate(
      async ({ entries, wav }) => {
        const now = Date.now()
        const db = await new Promise((resolve, reject) => {
          const open = indexedDB.open('qv-upload-recovery', 2)
          open.onupgradeneeded = () => {
            open.result.createObjectStore('blobs', { keyPath: 'recoveryId' })
            open.result
              .createObjectStore('chunks', { keyPath: 'key' })
              .createIndex('recoveryId', 'recoveryId', { unique: false })
          }
          open.onsuccess = () => resolve(open.result)
          open.onerror = () => reject(open.error)
        })
        const bytes = (text) =>
          text === null ? Uint8Array.from(atob(wav), (c) => c.charCodeAt(0)) : new TextEncoder().encode(text)
        const tx = db.transaction(['blobs', 'chunks'], 'readwrite')
        // An entry without bytes is one whose bytes the browser cleared.
        for (const [recoveryId, , , , mimeType, text, , cached] of entries) {
          if (cached === 'blob')
            tx.objectStore('blobs').put({ recoveryId, blob: new Blob([bytes(text)], { type: mimeType }) })
          if (cached === 'chunk')
            tx.objectStore('chunks').put({
              key: `${recoveryId}:000000`,
              recoveryId,
              chunkIndex: 0,
              chunk: new Blob([bytes(text)]),
            })
        }
        await new Promise((resolve) => (tx.oncomplete = resolve))
        db.close()
        const pendingSessions = entries
          .filter(([, type]) => type !== null)
          .map(([recoveryId, type, title, filename, mimeType, text, ageMs]) => ({
            recoveryId,
            type,
            title,
            filename,
            mimeType,
            durationMs: text === null ? 3000 : null,
            blobSizeBytes: bytes(text).length,
            createdAt: now - ageMs,
            ...(type === 'captioner-session' ? { localSessionId: 'live-1' } : {}),
          }))
        localStorage.setItem('qv-upload-recovery', JSON.stringify({ state: { pendingSessions }, version: 0 }))
      },
      { entries, wav: toneBytes.toString('base64') },
    )
  // A cache that cannot be read fails the check rather than leaving it waiting.
  const cachedIds = () =>
    page.evaluate(
      () =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open('qv-upload-recovery', 2)
          open.onerror = () => reject(open.error)
          open.onsuccess = () => {
            try {
              const tx = open.result.transaction(['blobs', 'chunks'])
              const blobs = tx.objectStore('blobs').getAllKeys()
              const chunks = tx.objectStore('chunks').getAll()
              tx.onerror = () => reject(tx.error)
              tx.oncomplete = () =>
                resolve({ blobs: blobs.result, chunks: chunks.result.map((record) => record.recoveryId) })
            } catch (error) {
              reject(error)
            }
          }
        }),
    )

  await check('discard all under a search empties the whole recovery cache and list', async () => {
    await seedRecovery([
      ['bio-1', 'file-upload', 'Biology week 1', 'week1.pdf', 'application/pdf', '%PDF-1.4 one', 120_000, 'blob'],
      ['bio-2', 'file-upload', 'Biology week 2', 'week2.pdf', 'application/pdf', '%PDF-1.4 two', 120_000, 'blob'],
      ['geo', 'recording', 'Geology', 'recording.webm', 'audio/webm', 'webm bytes', 120_000, 'chunk'],
      // Not listed here: a captioner's unsent recording, and bytes whose entry was lost.
      ['captioner-live-1', 'captioner-session', 'Live', 'captioner-session.webm', 'audio/webm', 'live', 0, 'blob'],
      ['orphan', null, '', '', 'application/pdf', '%PDF-1.4 lost', 0, 'blob'],
    ])
    await page.goto(`${site.url}/recovery`)
    await page.getByRole('heading', { name: 'Session Recovery' }).waitFor()
    await page.getByRole('row', { name: /Geology/ }).waitFor()
    await page.getByRole('searchbox', { name: 'Search recovery...' }).fill('BIOLOGY')
    await page.getByRole('row', { name: /Geology/ }).waitFor({ state: 'detached' })
    await page.getByRole('button', { name: 'Discard all' }).click()
    await page
      .getByRole('dialog', { name: 'Discard all sessions?' })
      .getByRole('button', { name: 'Yes, discard' })
      .click()
    await toast('All cached sessions discarded').waitFor()
    await page.waitForURL((url) => url.pathname === '/dashboard')
    assert.deepEqual(await cachedIds(), { blobs: [], chunks: [] })
    const pending = await page.evaluate(
      () => JSON.parse(localStorage.getItem('qv-upload-recovery') ?? '{}').state?.pendingSessions,
    )
    assert.deepEqual(pending, [])
  })

  await check('an unsent entry weeks old is still listed with its age, its bytes kept', async () => {
    await seedRecovery([
      ['chem', 'recording', 'Chemistry', 'recording.webm', 'audio/wav', null, 8 * day, 'blob'],
      ['ghost', 'file-upload', 'Ghost notes', 'ghost.pdf', 'application/pdf', '%PDF-1.4 gone', 120_000, 'none'],
    ])
    // A fresh load, so that the signed-in layout mounts again over the old entry.
    await page.goto(`${site.url}/recovery`)
    await page
      .getByRole('row', { name: /Chemistry/ })
      .getByText('8d ago')
      .waitFor()
    await page.getByRole('row', { name: /Ghost notes/ }).waitFor()
    assert.deepEqual((await cachedIds()).blobs, ['chem'])
  })

  await check('an entry whose bytes are gone leaves with its toast; a failed recovery keeps the entry', async () => {
    await page.getByRole('button', { name: 'Recover "Ghost notes"' }).click()
    await toast('Cached data not found - it may have been cleared by the browser.').waitFor()
    await page.getByRole('row', { name: /Ghost notes/ }).waitFor({ state: 'detached' })
    const fault = await server.api('POST', '/__test/faults', { path: '/self/sessions', status: 500, method: 'POST' })
    assert.equal(fault.status, 200, JSON.stringify(fault.json))
    await page.getByRole('button', { name: 'Recover "Chemistry"' }).click()
    await toast('Failed to upload "Chemistry". Please try again.').waitFor()
    await page.getByRole('button', { name: 'Recover "Chemistry"' }).and(page.locator(':enabled')).waitFor()
    assert.equal(new URL(page.url()).pathname, '/recovery')
  })

  await check(
    'recovering the last entry uploads it as audio, byte for byte, and returns to the dashboard',
    async () => {
      await page.getByRole('button', { name: 'Recover "Chemistry"' }).click()
      await toast('"Chemistry" uploaded successfully').waitFor()
      await page.waitForURL((url) => url.pathname === '/dashboard')
      const session = await sessionTitled('Chemistry')
      assert.ok(session, 'the recovered session was created')
      const [upload] = session.uploads
      assert.equal(upload.type, 'qv-desktop-recording')
      assert.equal(upload.mimeType, 'audio/wav')
      assert.ok((await storedBytesOf(upload.id)).equals(toneBytes), 'the stored file is the cached one')
      const pending = await page.evaluate(
        () => JSON.parse(localStorage.getItem('qv-upload-recovery') ?? '{}').state?.pendingSessions,
      )
      assert.deepEqual(pending, [])
    },
  )

  await check('no uncaught page errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await close()
  await server.stop()
  await site.close()
  await rm(workDir, { recursive: true, force: true })
}
finish()
