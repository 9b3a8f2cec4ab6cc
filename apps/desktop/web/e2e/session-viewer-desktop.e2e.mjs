// The session page in the real desktop host under Xvfb, with PulseAudio for its sound, against a
// local talvane-server: a clip spoken by flite (and two seconds of silence) is uploaded and
// transcribed for real, its owner signs in and opens it, and the checks Chromium passes pass in
// the host's web view too (lib/session-viewer-checks.mjs).
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { apiSignIn } from './lib/accounts.mjs'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, insideXvfb } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'
import { hostPage } from './lib/page-driver.mjs'
import { makeViewerClip, sessionViewerChecks, waitForSessionPage } from './lib/session-viewer-checks.mjs'
import { uploadRecordingSession, waitForTranscript } from './lib/session-upload.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('session-viewer-desktop')
  const { check, finish } = createChecks('session-viewer-desktop')
  const workDir = await mkdtemp(join(tmpdir(), 'talvane-session-viewer-desktop-'))
  const desktop = await startDesktopRun(nativeBuild, { pulse: true })
  const { server, sandbox } = desktop
  const owner = { email: 'olive.owner@example.com', password: 'Corr3ct-Horse', firstName: 'Olive', lastName: 'Owner' }
  const seeded = await server.api('POST', '/__test/seed', { accounts: [owner] })
  assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
  const { token } = await apiSignIn(server, owner.email, owner.password)
  desktop.startHost()
  const page = hostPage(sandbox)

  try {
    const clip = await makeViewerClip(workDir)
    const session = await uploadRecordingSession(server, token, { title: 'Photosynthesis', ...clip })
    const words = await waitForTranscript(server, token, session.uploadId)

    await check('the owner signs in and opens the session', async () => {
      await desktop.signIn(owner)
      await page.goto(`/session/${session.sessionId}`)
      await waitForSessionPage(page)
    })

    await sessionViewerChecks(check, page, { server, ...session, words })
  } finally {
    await desktop.stop()
    await rm(workDir, { recursive: true, force: true })
  }
  finish()
}
