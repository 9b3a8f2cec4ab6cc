// Pop-out windows in the real desktop host under Xvfb, against the local server, signed in
// without "Remember me": a session's transcript (a clip spoken by flite, transcribed by the
// server) is popped out into a window of its own; a click on a word there seeks the main
// window's player; the pop-out's return button brings the panel back; a seek that a pop-out
// forges for another session is ignored; tokens the main window refreshes are the ones the
// pop-out then uses; and closing the main window closes the pop-out with it, leaving nothing
// of the sign-in on disk or in the secret store.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { apiSignIn, callWithToken } from './lib/accounts.mjs'
import { createChecks } from './lib/checks.mjs'
import { evalInWindow, hostBuildDir, insideXvfb, readProbes, waitUntil } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'
import { uploadRecordingSession, waitForTranscript } from './lib/session-upload.mjs'

const run = promisify(execFile)

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('popout-desktop')
  const { check, finish } = createChecks('popout-desktop')
  const workDir = await mkdtemp(join(tmpdir(), 'talvane-popout-'))
  const desktop = await startDesktopRun(nativeBuild)
  const { server, sandbox, keyring } = desktop
  const person = { email: 'pia.popout@example.com', password: 'Corr3ct-Horse', firstName: 'Pia', lastName: 'Popout' }
  const seeded = await server.api('POST', '/__test/seed', { accounts: [person] })
  assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
  const { token, id: userId } = await apiSignIn(server, person.email, person.password)

  // The session to pop out, with a transcript the server made, and a second one to move to.
  const clip = join(workDir, 'cells.wav')
  await run('flite', [
    '-voice',
    'awb',
    '-t',
    'Cells divide to make new cells. The nucleus holds the genes.',
    '-o',
    clip,
  ])
  const durationMs = Math.round(Number((await run('soxi', ['-D', clip])).stdout) * 1000)
  const cells = await uploadRecordingSession(server, token, { title: 'Cell biology', file: clip, durationMs })
  const other = await uploadRecordingSession(server, token, { title: 'Genetics', file: clip, durationMs })
  const words = await waitForTranscript(server, token, cells.uploadId)
  assert.ok(words.length >= 4, `the server heard ${words.length} words`)

  const host = desktop.startHost()
  const { inMain } = desktop
  const popoutLabel = `panel-${cells.sessionId}-transcript`
  const inPopout = (body) => evalInWindow(sandbox, body, popoutLabel)
  const windows = () => inMain(`return await __TALVANE__.invoke('plugin:window|get_all_windows')`)
  const goTo = (path) =>
    inMain(
      `history.pushState({}, '', ${JSON.stringify(path)}); dispatchEvent(new PopStateEvent('popstate')); return true`,
    )
  // The position part of "0:03 / 0:04".
  const playbackTime = () =>
    inMain(`return document.querySelector('[data-testid="playback-time"]')?.textContent.split(' / ')[0] ?? null`)
  const wordSpans = `document.querySelectorAll('[data-testid="transcript-words"] span[id]')`
  const placeholderShown = () =>
    inMain(`return document.querySelector('[data-testid="popped-out-placeholder"]') !== null`)
  // The tokens the host keeps for the run, as every window of it reads them.
  const runTokens = async () =>
    JSON.parse(await inMain(`return await __TALVANE__.invoke('plugin:secrets|get', { name: 'auth-tokens' })`))
  // Every token the journey saw, to look for on disk once the program has ended.
  const seenTokens = new Set()
  const popOut = async () => {
    await waitUntil('the pop-out button', () =>
      inMain(`return document.querySelector('[data-testid="panel-popout-transcript"]') !== null`),
    )
    await inMain(`document.querySelector('[data-testid="panel-popout-transcript"]').click(); return true`)
    await waitUntil('the pop-out window', async () => (await windows()).includes(popoutLabel))
    await waitUntil('the pop-out’s transcript', () => inPopout(`return ${wordSpans}.length > 0`), 60_000).catch(
      async (error) => {
        const shown = await inPopout('return location.pathname + ": " + document.body.innerText.slice(0, 200)').catch(
          String,
        )
        throw new Error(`${error.message}; the pop-out shows ${shown}`)
      },
    )
  }

  try {
    await check('signed in, the session page shows the transcript and offers its pop-out', async () => {
      // "Remember me" stays unticked: the sign-in lasts for this run only.
      await desktop.signIn(person)
      await goTo(`/session/${cells.sessionId}`)
      await waitUntil('the transcript', () => inMain(`return ${wordSpans}.length > 0`), 60_000)
    })

    await check(
      'the transcript pops out into a window of its own; the main window keeps its place with a placeholder',
      async () => {
        await popOut()
        const created = readProbes(sandbox).find(
          (probe) => probe.probe === 'window-created' && probe.label === popoutLabel,
        )
        assert.equal(created?.width, 520)
        assert.equal(created?.height, 720)
        assert.equal(created?.title, 'Transcript \u2014 Cell biology')
        const shownInPopout = await inPopout(`return [...${wordSpans}].map((span) => span.textContent.trim())`)
        assert.deepEqual(
          shownInPopout,
          words.map((word) => word.text.trim()),
        )
        await waitUntil('the placeholder', placeholderShown)
        assert.equal(await inMain(`return document.activeElement?.textContent ?? null`), 'Bring back to this window')
      },
    )

    await check(
      'a click on a word in the pop-out seeks the main window’s player, and the pop-out follows',
      async () => {
        assert.equal(await playbackTime(), '0:00')
        const last = words.length - 1
        await inPopout(`${wordSpans}[${last}].click(); return true`)
        const expected = `0:${String(Math.floor(words[last].start)).padStart(2, '0')}`
        await waitUntil(
          `the main window’s player at ${expected}`,
          async () => (await playbackTime()) === expected,
          20_000,
        )
        await waitUntil('the clicked word marked in the pop-out', () =>
          inPopout(`return ${wordSpans}[${last}].getAttribute('data-active-word') === 'true'`),
        )
      },
    )

    await check('the pop-out’s return button closes its window and brings the transcript back', async () => {
      await inPopout(
        `[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Return to main window')).click(); return true`,
      )
      await waitUntil('the pop-out window to go', async () => !(await windows()).includes(popoutLabel))
      await waitUntil(
        'the transcript back in the main window',
        async () => !(await placeholderShown()) && inMain(`return ${wordSpans}.length > 0`),
      )
    })

    await check(
      'a seek a pop-out sends for another session is ignored by the main window showing that session',
      async () => {
        await popOut()
        await goTo(`/session/${other.sessionId}`)
        await waitUntil('the other session’s player', async () => (await playbackTime()) === '0:00', 30_000)
        const relayed = () =>
          readProbes(sandbox).filter(
            (probe) => probe.probe === 'event' && probe.event === 'qv:seek-request' && probe.target === 'main',
          ).length
        const before = relayed()
        const forged = { sessionId: other.sessionId, timeMs: 3000, sourceLabel: `panel-${other.sessionId}-transcript` }
        assert.equal(
          await inPopout(
            `await __TALVANE__.invoke('popout_emit', { event: 'qv:seek-request', payload: ${JSON.stringify(forged)} }); return true`,
          ),
          true,
        )
        // The relay stamped the pop-out's own label and delivered it; the page then had its turn.
        await waitUntil('the relayed event', () => relayed() > before)
        await inMain('await new Promise((resolve) => setTimeout(resolve, 0)); return true')
        assert.equal(await playbackTime(), '0:00')
      },
    )

    await check('tokens the main window refreshes are the ones the pop-out then uses', async () => {
      const before = await runTokens()
      seenTokens.add(before.accessToken).add(before.refreshToken)
      // The access token's time runs out, as it does after a while; the main window's next request refreshes it.
      const expired = JSON.stringify({ ...before, accessTokenExpiresAt: new Date(0).toISOString() })
      assert.equal(
        await inMain(
          `return await __TALVANE__.invoke('plugin:secrets|replace', { name: 'auth-tokens', value: ${JSON.stringify(expired)} })`,
        ),
        true,
      )
      await goTo('/dashboard')
      const refreshed = await waitUntil('the refreshed tokens', async () => {
        const now = await runTokens()
        return now.refreshToken !== before.refreshToken ? now : null
      })
      seenTokens.add(refreshed.accessToken).add(refreshed.refreshToken)
      // The old pair no longer opens anything: a window still holding it would be signed out.
      for (const old of [before.refreshToken, before.accessToken]) {
        const revoked = await callWithToken(
          server,
          before.accessToken,
          'PUT',
          `/users/${userId}/revoke-auth-tokens/${old}`,
        )
        assert.equal(revoked.status, 200, JSON.stringify(revoked.json))
      }
      await inPopout('location.reload(); return true').catch(() => {})
      await waitUntil('the pop-out’s transcript again', () => inPopout(`return ${wordSpans}.length > 0`), 60_000)
      assert.deepEqual(await runTokens(), refreshed, 'the pop-out did not need a refresh of its own')
    })

    await check('closing the main window closes the pop-out and ends the program', async () => {
      assert.deepEqual((await windows()).sort(), ['main', popoutLabel].sort())
      await inMain(`setTimeout(() => __TALVANE__.invoke('plugin:window|close', { label: 'main' }), 50); return true`)
      const code = await Promise.race([
        host.exited,
        new Promise((resolveLate) => setTimeout(() => resolveLate('still running'), 20_000)),
      ])
      assert.equal(code, 0)
    })

    await check('once the program has ended, nothing of the sign-in is on disk or in the secret store', async () => {
      assert.ok(seenTokens.size >= 4, 'the tokens were seen')
      assert.deepEqual(await keyring.items(), [])
      const leftOver = []
      for (const entry of await readdir(sandbox.root, { recursive: true, withFileTypes: true })) {
        if (!entry.isFile()) continue
        const path = join(entry.parentPath ?? entry.path, entry.name)
        const bytes = await readFile(path).catch(() => null)
        if (!bytes) continue
        for (const secret of [...seenTokens, person.email])
          if (bytes.includes(secret)) leftOver.push(`${path}: ${secret}`)
      }
      assert.deepEqual(leftOver, [])
    })
  } finally {
    await desktop.stop()
    await rm(workDir, { recursive: true, force: true })
  }
  finish()
}
