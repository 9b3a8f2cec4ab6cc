// The real desktop host under a private Xvfb: it starts on the welcome page, the sign-in
// form signs in against the local server, and a second start with a talvane:// sign-in
// link signs in through the running instance, asking first while someone is signed in.
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import { existsSync } from 'node:fs'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { createChecks } from './lib/checks.mjs'
import { createHostSandbox, evalInWindow, hostBinary, readProbes, startHost, startKeyring, waitUntil } from './lib/desktop-host.mjs'
import { buildFrontEnd } from './lib/journey-build.mjs'
import { findNativeBuildDir, latestLink, startServer } from './lib/talvane-server.mjs'

const withXvfb = fileURLToPath(new URL('../../../../scripts/with-xvfb', import.meta.url))

// Xvfb and a D-Bus session of our own, once: re-run this file inside them.
if (!process.env.TALVANE_DESKTOP_JOURNEY_INSIDE) {
  const child = spawn(withXvfb, [process.execPath, fileURLToPath(import.meta.url), ...process.argv.slice(2)], {
    stdio: 'inherit',
    env: { ...process.env, TALVANE_DESKTOP_JOURNEY_INSIDE: '1' },
  })
  child.on('exit', (code, signal) => process.exit(signal ? 1 : (code ?? 1)))
} else {
  await journey()
}

async function journey() {
  const nativeBuild = findNativeBuildDir()
  if (!nativeBuild || !existsSync(hostBinary(nativeBuild))) {
    console.error('desktop: talvane-test-host or talvane-server not found (pass the CMake build folder)')
    process.exit(1)
  }
  const { check, finish } = createChecks('desktop')
  // A server on a free port of its own, and a build of the front end that talks to it,
  // which the test host shows instead of its embedded pages.
  const server = await startServer(nativeBuild, { allowedOrigins: ['app://localhost'] })
  const distDir = await mkdtemp(join(tmpdir(), 'talvane-desktop-dist-'))
  await buildFrontEnd(server.url, distDir)
  const sandbox = await createHostSandbox({ frontendDir: distDir })
  const keyring = await startKeyring(sandbox)
  const accounts = {
    first: { email: 'grace@example.com', password: 'Compiler1!' },
    second: { email: 'alan@example.com', password: 'Machine1!' },
  }
  for (const account of Object.values(accounts)) {
    const created = await server.api('POST', '/users', {
      firstName: 'Test',
      lastName: 'User',
      name: 'Test User',
      email: account.email,
      password: account.password,
      location: 'GB',
    })
    assert.equal(created.status, 201, JSON.stringify(created.json))
  }
  const host = startHost(nativeBuild, sandbox)
  const inMain = (body) => evalInWindow(sandbox, body)
  const pathname = () => inMain('return location.pathname')
  const signedInEmail = () => inMain(`return document.querySelector('[data-testid="signed-in-user"]')?.textContent ?? null`)
  const onPath = (path) => waitUntil(`the page ${path}`, async () => (await pathname()) === path)
  const clickButton = (name) =>
    inMain(`
      const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(name)})
      if (!button) throw new Error('no button ' + ${JSON.stringify(name)})
      button.click()
      return true`)
  const dialogTitle = () => inMain(`return document.querySelector('[role="dialog"] h2')?.textContent ?? null`)

  async function requestLink(email) {
    await server.api('POST', '/auth/generate-magic-link', { email })
    const link = await latestLink(server, email)
    assert.match(link ?? '', /^talvane:\/\/auth\/magic\?token=/)
    return link
  }

  async function secondStart(link) {
    const second = startHost(nativeBuild, sandbox, [link])
    const code = await Promise.race([second.exited, new Promise((resolveLate) => setTimeout(() => resolveLate('still running'), 20_000))])
    if (code === 'still running') await second.stop()
    assert.equal(code, 0, `the second start ends at once with 0 (stderr: ${second.stderr()})`)
  }

  try {
    await check('the host starts and shows the welcome page', async () => {
      await waitUntil('the main page to load', () =>
        readProbes(sandbox).some((probe) => probe.probe === 'page-loaded' && probe.label === 'main'),
      )
      await waitUntil('the welcome heading', () =>
        inMain(`return document.querySelector('h1')?.textContent?.includes('Welcome to') ?? false`),
      )
      assert.equal(await pathname(), '/')
      assert.equal(await inMain('return document.title'), 'Talvane')
    })

    await check('the sign-in form signs in', async () => {
      await inMain(`document.querySelector('a[href="/login"]').click(); return true`)
      await onPath('/login')
      await inMain(`
        const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set
        for (const [name, value] of [['email', ${JSON.stringify(accounts.first.email)}], ['password', ${JSON.stringify(accounts.first.password)}]]) {
          const input = document.querySelector('input[name="' + name + '"]')
          setValue.call(input, value)
          input.dispatchEvent(new Event('input', { bubbles: true }))
        }
        return true`)
      await clickButton('Log in')
      await onPath('/dashboard')
      await waitUntil('the signed-in user', async () => (await signedInEmail()) === accounts.first.email)
    })

    await check('a sign-in link for another account asks first; declining keeps the signed-in user', async () => {
      await secondStart(await requestLink(accounts.second.email))
      await waitUntil('the confirmation', async () => (await dialogTitle()) === 'Sign in with this link?')
      await clickButton('Cancel')
      await waitUntil('the confirmation to close', async () => (await dialogTitle()) === null)
      assert.equal(await signedInEmail(), accounts.first.email)
      assert.equal(await pathname(), '/dashboard')
    })

    await check('a sign-in link confirmed signs in the link’s account', async () => {
      await secondStart(await requestLink(accounts.second.email))
      await waitUntil('the confirmation', async () => (await dialogTitle()) === 'Sign in with this link?')
      await clickButton('Sign in with link')
      await waitUntil('the second account', async () => (await signedInEmail()) === accounts.second.email)
      assert.equal(await pathname(), '/dashboard')
    })

    await check('signed out, a sign-in link signs in without asking', async () => {
      await clickButton('Sign out')
      await onPath('/')
      await secondStart(await requestLink(accounts.first.email))
      await waitUntil('the first account', async () => (await signedInEmail()) === accounts.first.email)
      assert.equal(await dialogTitle(), null)
      assert.equal(await pathname(), '/dashboard')
    })

    await check('the host log shows no sign-in key', async () => {
      const { json } = await server.api('GET', '/__test/outbox')
      const keys = (json?.data ?? []).map((message) => new URL(message.link).searchParams.get('token'))
      const log = host.stderr()
      assert.deepEqual(keys.filter((key) => key && log.includes(key)), [])
    })
  } finally {
    await host.stop()
    await keyring.stop()
    await server.stop()
    await sandbox.remove()
    await rm(distDir, { recursive: true, force: true })
  }
  finish()
}
