// The study assistant in the real desktop host under Xvfb, against the local server's study
// agent: a typed conversation in the session viewer's assistant panel, then another in the
// assistant panel popped out into a window of its own. It also reports whether the host's web
// view offers WebGL and draws it in software, and checks which orb it drew.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { apiSignIn } from './lib/accounts.mjs'
import { createChecks } from './lib/checks.mjs'
import { evalInWindow, hostBuildDir, insideXvfb, waitUntil } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'
import { uploadRecordingSession, waitForTranscript } from './lib/session-upload.mjs'
import { heardWord, makeSpeechClip, wordsPattern } from './lib/speech-clip.mjs'

const run = promisify(execFile)

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('assistant-desktop')
  const { check, finish } = createChecks('assistant-desktop')
  const workDir = await mkdtemp(join(tmpdir(), 'talvane-assistant-desktop-'))
  const desktop = await startDesktopRun(nativeBuild)
  const { server, sandbox } = desktop
  const person = { email: 'tia.typist@example.com', password: 'Corr3ct-Horse', firstName: 'Tia', lastName: 'Typist' }
  const seeded = await server.api('POST', '/__test/seed', { accounts: [person] })
  assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
  const { token } = await apiSignIn(server, person.email, person.password)

  const clip = await makeSpeechClip(
    workDir,
    'The library opens at eight in the morning. Students borrow books from the library every day.',
    { name: 'library.wav', silenceSeconds: 1 },
  )
  const durationMs = Math.round(Number((await run('soxi', ['-D', clip])).stdout) * 1000)
  const session = await uploadRecordingSession(server, token, { title: 'Library hours', file: clip, durationMs })
  // The question is about a word the server heard: which words it hears differs between machines.
  const topic = heardWord(await waitForTranscript(server, token, session.uploadId), [
    'library',
    'students',
    'books',
    'borrow',
    'morning',
  ])
  const question = `What did the lecture say about ${topic}?`
  const quotesTopic = (line) => wordsPattern([topic]).test(line)

  desktop.startHost()
  const popoutLabel = `panel-${session.sessionId}-assistant`
  const { inMain } = desktop
  const inPopout = (body) => evalInWindow(sandbox, body, popoutLabel)
  const windows = () => inMain(`return await __TALVANE__.invoke('plugin:window|get_all_windows')`)
  const goTo = (path) =>
    inMain(
      `history.pushState({}, '', ${JSON.stringify(path)}); dispatchEvent(new PopStateEvent('popstate')); return true`,
    )
  const panel = `document.querySelector('[data-testid="study-assistant-panel"]')`
  const buttonNamed = (name) =>
    `[...(${panel}?.querySelectorAll('button') ?? [])].find((b) => (b.getAttribute('aria-label') ?? b.textContent.trim()) === ${JSON.stringify(name)})`
  const agentLines = `[...(${panel}?.querySelectorAll('[data-role="agent"]') ?? [])].map((row) => row.textContent)`

  // Starts a text-only conversation in `inWindow`, asks by typing and resolves to the agent's lines.
  const typedConversation = async (inWindow) => {
    await waitUntil(
      'the start buttons',
      () =>
        inWindow(
          `return !!${buttonNamed('Start text-only conversation')} && !${buttonNamed('Start text-only conversation')}.disabled`,
        ),
      60_000,
    )
    await inWindow(`${buttonNamed('Start text-only conversation')}.click(); return true`)
    const box = `${panel}?.querySelector('input[aria-label="Get quick answers from your study content…"]')`
    await waitUntil('the text box, enabled', () => inWindow(`return !!${box} && !${box}.disabled`), 30_000)
    await inWindow(`
      const box = ${box}
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(box, ${JSON.stringify(question)})
      box.dispatchEvent(new Event('input', { bubbles: true }))
      return true`)
    await waitUntil('the send button', () => inWindow(`return !!${buttonNamed('Send')}`))
    await inWindow(`${box}.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })); return true`)
    await waitUntil('the question as a user message', () =>
      inWindow(
        `return [...${panel}.querySelectorAll('[data-role="user"]')].some((row) => row.textContent.includes(${JSON.stringify(question)}))`,
      ),
    )
    return waitUntil(
      'an answer quoting the lecture',
      async () => {
        const lines = await inWindow(`return ${agentLines}`)
        return lines.some(quotesTopic) ? lines : null
      },
      60_000,
    )
  }

  try {
    await check('signed in, the session page opens its assistant panel', async () => {
      // "Remember me" stays unticked: the pop-out is signed in all the same.
      await desktop.signIn(person)
      await goTo(`/session/${session.sessionId}`)
      await waitUntil(
        'the assistant button',
        () => inMain(`return !!document.querySelector('button[aria-label="Study Assistant"]')`),
        60_000,
      )
      await inMain(`document.querySelector('button[aria-label="Study Assistant"]').click(); return true`)
      await waitUntil('the assistant panel', () => inMain(`return !!${panel}`))
      const webgl = await inMain(`
        const canvas = document.createElement('canvas')
        return {
          webgl: !!canvas.getContext('webgl'),
          webgl2: !!canvas.getContext('webgl2'),
          software: window.__TALVANE_SOFTWARE_GL__ === true,
        }`)
      const orb = await inMain(`return document.querySelector('[data-testid="voice-orb"]')?.dataset.orb ?? null`)
      console.log(`assistant-desktop: the host's web view under Xvfb: ${JSON.stringify(webgl)}; the orb drawn: ${orb}`)
      // Drawn in software, the animated orb would keep the processor busy: the still one stands in.
      assert.equal(orb, (webgl.webgl || webgl.webgl2) && !webgl.software ? 'webgl' : 'still')
    })

    await check('a typed question in the viewer’s panel gets an answer from the lecture', async () => {
      const lines = await typedConversation(inMain)
      assert.ok(lines.some(quotesTopic), lines.join(' | '))
    })

    await check('popped out, the assistant starts afresh and holds a typed conversation of its own', async () => {
      await waitUntil('the pop-out button', () =>
        inMain(`return !!document.querySelector('[data-testid="panel-popout-assistant"]')`),
      )
      await inMain(`document.querySelector('[data-testid="panel-popout-assistant"]').click(); return true`)
      await waitUntil('the pop-out window', async () => (await windows()).includes(popoutLabel))
      await waitUntil('the main window’s placeholder', () =>
        inMain(`return !!document.querySelector('[data-testid="popped-out-placeholder"]')`),
      )
      await waitUntil('the pop-out’s panel', () => inPopout(`return !!${panel}`), 60_000)
      assert.deepEqual(await inPopout(`return ${agentLines}`), [], 'the pop-out starts at its start screen')
      const lines = await typedConversation(inPopout)
      assert.ok(lines.some(quotesTopic), lines.join(' | '))
    })
  } finally {
    await desktop.stop()
    await rm(workDir, { recursive: true, force: true })
  }
  finish()
}
