// The captioner page in the real desktop host under Xvfb, against the local server and the
// collaboration server: PulseAudio's default source plays a sentence spoken by flite, the
// note-taker opens its booking, captions it live with the host's own WebCodecs recorder, ends
// and submits it; the server then holds the session with its WebM/Opus audio, as long as the
// recorder says it recorded, and the room keeps the transcript.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { apiSignIn, callWithToken } from './lib/accounts.mjs'
import { readCaptionRoom } from './lib/caption-room.mjs'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, insideXvfb, waitUntil } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'
import { decodeWebmOpus } from './lib/media-check.mjs'
import { captionPattern, makeSpeechClip } from './lib/speech-clip.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('captioner-desktop')
  const { check, finish } = createChecks('captioner-desktop')
  const workDir = await mkdtemp(join(tmpdir(), 'talvane-captioner-desktop-'))
  const clip = await makeSpeechClip(workDir)
  const desktop = await startDesktopRun(nativeBuild, { collab: true, pulse: { speechFile: clip } })
  const { server, collab } = desktop
  const account = {
    email: 'desk.captions@example.com',
    password: 'Captions1!',
    firstName: 'Desk',
    lastName: 'Captions',
  }
  const bookingId = 'live-desktop'
  const seeded = await server.api('POST', '/__test/seed', {
    accounts: [{ ...account, role: 'Worker' }],
    bookings: [
      {
        id: bookingId,
        captioner: account.email,
        name: 'Desktop seminar',
        startTime: new Date(Date.now() - 600_000).toISOString(),
        endTime: new Date(Date.now() + 7_200_000).toISOString(),
        openToGuests: true,
      },
    ],
  })
  assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
  const auth = await apiSignIn(server, account.email, account.password)
  const callAs = (method, path, body) => callWithToken(server, auth.token, method, path, body)
  desktop.startHost()
  const { inMain } = desktop
  const onPath = (path) =>
    waitUntil(`the page ${path}`, async () => (await inMain('return location.pathname')) === path, 30_000)
  const pressButton = (text) =>
    inMain(`
      const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)})
      if (!button) throw new Error('no button ' + ${JSON.stringify(text)})
      button.click()
      return true`)
  const transcript = () =>
    inMain(`return document.querySelector('[aria-label="Caption transcript — editable"]')?.textContent ?? null`)
  const captionState = () =>
    inMain(`return document.querySelector('[data-caption-state]')?.getAttribute('data-caption-state') ?? null`)
  const heard = (text) => captionPattern.test(text ?? '')
  let seconds = 0

  try {
    await check("signs in and opens its booking's captioner page from its home", async () => {
      await desktop.signIn(account, '/notetaker-dashboard')
      const row = `[data-live-session="${bookingId}"]`
      await waitUntil('the booking', () => inMain(`return document.querySelector('${row}') !== null`))
      await inMain(`document.querySelector('${row}').click(); return true`)
      await onPath(`/captioner/${bookingId}`)
      await waitUntil(
        'the room to sync',
        async () =>
          (await inMain(`return document.querySelector('[data-room-status]')?.textContent ?? ''`)) === 'Syncing',
        30_000,
      )
    })

    await check("captions of the spoken sentence land in the transcript while the host's recorder runs", async () => {
      await pressButton('Start captioning')
      await waitUntil('captioning to run', async () => (await captionState()) === 'running', 30_000)
      const started = Date.now()
      await waitUntil('a caption holding words of the sentence', async () => heard(await transcript()), 90_000)
      // Long enough for several one-second chunks.
      await waitUntil('a few seconds captioned', () => Date.now() - started > 4_000)
    })

    await check('ending and submitting uploads the session and returns to the home page', async () => {
      await pressButton('End session')
      await waitUntil('the end dialog', () =>
        inMain(
          `return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Submit recording')`,
        ),
      )
      seconds = Number(
        (await inMain(`return document.querySelector('[data-elapsed-clock]')?.textContent ?? '00:00'`))
          .split(':')
          .reduce((total, part) => total * 60 + Number(part), 0),
      )
      await pressButton('Submit recording')
      await onPath('/notetaker-dashboard')
    })

    await check('the server holds the session with its WebM/Opus audio and the room its transcript', async () => {
      const sessions = (await callAs('GET', '/self/sessions')).json.data
      assert.deepEqual(
        sessions.map((session) => session.id),
        [bookingId],
      )
      const detail = (await callAs('GET', `/self/sessions/${bookingId}`)).json.data
      const audio = detail.uploads.filter((upload) => upload.type === 'qv-instant-session')
      assert.equal(audio.length, 1)
      const link = (await callAs('GET', `/self/uploads/${audio[0].id}/get-presigned-url`)).json.data
      const decoded = await decodeWebmOpus(Buffer.from(await (await fetch(link)).arrayBuffer()))
      assert.equal(decoded.docType, 'webm')
      // The recorder starts before live captioning has connected, so it holds at least what was captioned.
      const recordedSeconds = audio[0].duration / 1000
      assert.ok(decoded.seconds >= seconds - 1, `${decoded.seconds} s of audio for ${seconds} s captioned`)
      assert.ok(
        Math.abs(decoded.seconds - recordedSeconds) < 1.5,
        `${decoded.seconds} s of audio, ${recordedSeconds} s recorded`,
      )
      const room = await readCaptionRoom(collab.url, bookingId, callAs, 'app://localhost')
      assert.ok(heard(room.transcript), room.transcript)
      assert.equal(room.sessionEnded, 'true')
    })
  } finally {
    await desktop.stop()
    await rm(workDir, { recursive: true, force: true })
  }
  finish()
}
