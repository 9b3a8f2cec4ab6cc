// The real desktop host under a private Xvfb with a window manager: it starts on the welcome
// page, the sign-in form signs in against the local server, a second start with a talvane://
// sign-in link signs in through the running instance, asking first while someone is signed
// in, the record page's slides show a PDF through the viewer's worker from the app's own
// files, and the title bar's own buttons minimise, maximise and restore the window.
import assert from 'node:assert/strict'
import { spawn, spawnSync } from 'node:child_process'
import { readFile } from 'node:fs/promises'
import { fileURLToPath } from 'node:url'
import { tourOfferedScript } from './lib/browser.mjs'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, waitForMainPage, waitUntil } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'
import { makeLectureFiles } from './lib/lecture-files.mjs'
import { latestLink } from './lib/talvane-server.mjs'

const withXvfb = fileURLToPath(new URL('../../../../scripts/with-xvfb', import.meta.url))

// Xvfb and a D-Bus session of our own, once: re-run this file inside them.
if (!process.env.TALVANE_DESKTOP_JOURNEY_INSIDE) {
  const child = spawn(withXvfb, [process.execPath, fileURLToPath(import.meta.url), ...process.argv.slice(2)], {
    stdio: 'inherit',
    env: { ...process.env, TALVANE_DESKTOP_JOURNEY_INSIDE: '1', TALVANE_XVFB_KEYRING: 'none' },
  })
  child.on('exit', (code, signal) => process.exit(signal ? 1 : (code ?? 1)))
} else {
  await journey()
}

// Maximising and minimising are the window manager's work.
async function startWindowManager(sandbox) {
  const child = spawn('openbox', ['--sm-disable'], { env: sandbox.env, stdio: 'ignore' })
  const exited = new Promise((resolveExit) => child.once('exit', resolveExit))
  await waitUntil('the window manager', () => {
    const probe = spawnSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env: sandbox.env, encoding: 'utf8' })
    return probe.stdout.includes('window id')
  })
  return {
    stop: async () => {
      if (child.exitCode !== null) return
      child.kill('SIGTERM')
      await exited
    },
  }
}

async function journey() {
  const nativeBuild = hostBuildDir('desktop')
  const { check, finish } = createChecks('desktop')
  // A server on a free port of its own, which the front end the test host shows talks to.
  const desktop = await startDesktopRun(nativeBuild)
  const { server, sandbox } = desktop
  const windowManager = await startWindowManager(sandbox)
  const accounts = {
    first: { firstName: 'Grace', lastName: 'Hopper', email: 'grace@example.com', password: 'Compiler1!' },
    second: { firstName: 'Alan', lastName: 'Turing', email: 'alan@example.com', password: 'Machine1!' },
  }
  for (const account of Object.values(accounts)) {
    const created = await server.api('POST', '/users', {
      firstName: account.firstName,
      lastName: account.lastName,
      name: `${account.firstName} ${account.lastName}`,
      email: account.email,
      password: account.password,
      location: 'GB',
    })
    assert.equal(created.status, 201, JSON.stringify(created.json))
  }
  const host = desktop.startHost()
  const { inMain } = desktop
  const pathname = () => inMain('return location.pathname')
  // The account menu's button names the signed-in user.
  const signedInName = () =>
    inMain(`return document.querySelector('[data-tour="sidebar-sign-out"]')?.getAttribute('aria-label') ?? null`)
  const signedInAs = (account) => `Account - ${account.firstName} ${account.lastName}`
  const onPath = (path) => waitUntil(`the page ${path}`, async () => (await pathname()) === path)
  const clickButton = (name) =>
    inMain(`
      const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(name)})
      if (!button) throw new Error('no button ' + ${JSON.stringify(name)})
      button.click()
      return true`)
  const buttonNamed = (name) =>
    `document.querySelector('button[aria-label=' + ${JSON.stringify(JSON.stringify(name))} + ']')`
  const signOut = async () => {
    // The menu opens from the keyboard as from a pointer press; a synthetic click does not open it.
    await inMain(
      `document.querySelector('[data-tour="sidebar-sign-out"]').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })); return true`,
    )
    await waitUntil('the account menu', () =>
      inMain(
        `return [...document.querySelectorAll('[role="menuitem"]')].some((item) => item.textContent === 'Sign out')`,
      ),
    )
    await inMain(
      `[...document.querySelectorAll('[role="menuitem"]')].find((item) => item.textContent === 'Sign out').click(); return true`,
    )
  }
  const windowState = (command) =>
    inMain(`return await __TALVANE__.invoke('plugin:window|${command}', { label: 'main' })`)
  // A dialog by its title: a new account's welcome tour may stand open beside it.
  const dialogOpen = (title) =>
    inMain(
      `return [...document.querySelectorAll('[role="dialog"] h2')].some((h) => h.textContent === ${JSON.stringify(title)})`,
    )

  async function requestLink(email) {
    await server.api('POST', '/auth/generate-magic-link', { email })
    const link = await latestLink(server, email)
    assert.match(link ?? '', /^talvane:\/\/auth\/magic\?token=/)
    return link
  }

  async function secondStart(link) {
    const second = desktop.startHost([link])
    const code = await Promise.race([
      second.exited,
      new Promise((resolveLate) => setTimeout(() => resolveLate('still running'), 20_000)),
    ])
    if (code === 'still running') await second.stop()
    assert.equal(code, 0, `the second start ends at once with 0 (stderr: ${second.stderr()})`)
  }

  try {
    await check('the host starts and shows the welcome page', async () => {
      await waitForMainPage(sandbox)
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
        ${tourOfferedScript}
        return true`)
      await clickButton('Log in')
      await onPath('/dashboard')
      await waitUntil('the signed-in user', async () => (await signedInName()) === signedInAs(accounts.first))
      await waitUntil('the page title', async () => (await inMain('return document.title')) === 'Dashboard - Talvane')
    })

    await check('slides on the record page show a three-page PDF, paged by the wheel', async () => {
      const { pdfPath } = await makeLectureFiles(sandbox.root)
      const pdf = (await readFile(pdfPath)).toString('base64')
      const goTo = (path) =>
        inMain(
          `history.pushState({}, '', ${JSON.stringify(path)}); dispatchEvent(new PopStateEvent('popstate')); return true`,
        )
      const indicator = () =>
        inMain(`return document.querySelector('[data-testid="pdf-page-indicator"]')?.textContent ?? null`)
      await goTo('/record')
      await waitUntil('the slides toggle', () => inMain(`return ${buttonNamed('Show slides')} !== null`))
      await inMain(`${buttonNamed('Show slides')}.click(); return true`)
      await waitUntil('the slides panel', () =>
        inMain(`return document.querySelector('[data-testid="slides-file-input"]') !== null`),
      )
      // The file chooser is the desktop's own; the file goes to the input as a chooser would hand it over.
      await inMain(`
        const bytes = Uint8Array.from(atob(${JSON.stringify(pdf)}), (c) => c.charCodeAt(0))
        const transfer = new DataTransfer()
        transfer.items.add(new File([bytes], 'Week 3.pdf', { type: 'application/pdf' }))
        const input = document.querySelector('[data-testid="slides-file-input"]')
        input.files = transfer.files
        input.dispatchEvent(new Event('change', { bubbles: true }))
        return true`)
      await waitUntil('the naming dialog', () => dialogOpen('Add slides or document'))
      await clickButton('Add')
      await waitUntil(
        'the first of three pages drawn',
        async () =>
          (await indicator()) === '1 / 3' &&
          (await inMain(`return document.querySelector('.react-pdf__Page canvas') !== null`)),
      )
      await inMain(
        `document.querySelector('[data-testid="pdf-scroll-area"]').dispatchEvent(new WheelEvent('wheel', { deltaY: 120, bubbles: true })); return true`,
      )
      await waitUntil('the second page', async () => (await indicator()) === '2 / 3')
      await goTo('/dashboard')
      await onPath('/dashboard')
    })

    await check('a sign-in link for another account asks first; declining keeps the signed-in user', async () => {
      await secondStart(await requestLink(accounts.second.email))
      await waitUntil('the confirmation', () => dialogOpen('Sign in with this link?'))
      await clickButton('Cancel')
      await waitUntil('the confirmation to close', async () => !(await dialogOpen('Sign in with this link?')))
      assert.equal(await signedInName(), signedInAs(accounts.first))
      assert.equal(await pathname(), '/dashboard')
    })

    await check('a sign-in link confirmed signs in the link’s account', async () => {
      await secondStart(await requestLink(accounts.second.email))
      await waitUntil('the confirmation', () => dialogOpen('Sign in with this link?'))
      await clickButton('Sign in with link')
      await waitUntil('the second account', async () => (await signedInName()) === signedInAs(accounts.second))
      assert.equal(await pathname(), '/dashboard')
    })

    await check('signed out, a sign-in link signs in without asking', async () => {
      await signOut()
      await onPath('/')
      await secondStart(await requestLink(accounts.first.email))
      await waitUntil('the first account', async () => (await signedInName()) === signedInAs(accounts.first))
      assert.equal(await dialogOpen('Sign in with this link?'), false)
      assert.equal(await pathname(), '/dashboard')
    })

    await check('the title bar’s buttons maximise, restore and minimise the window', async () => {
      await waitUntil('the title bar', () =>
        inMain(
          `return document.querySelector('header[role="banner"]')?.getAttribute('aria-label') === 'Application title bar'`,
        ),
      )
      assert.equal(await windowState('is_maximized'), false)
      await inMain(`${buttonNamed('Maximize')}.click(); return true`)
      await waitUntil('the window to be maximised', () => windowState('is_maximized'))
      await waitUntil('the Restore button', () => inMain(`return ${buttonNamed('Restore')} !== null`))
      await inMain(`${buttonNamed('Restore')}.click(); return true`)
      await waitUntil('the window to be restored', async () => !(await windowState('is_maximized')))
      await waitUntil('the Maximize button', () => inMain(`return ${buttonNamed('Maximize')} !== null`))
      await inMain(`${buttonNamed('Minimize')}.click(); return true`)
      await waitUntil('the window to be minimised', () => windowState('is_minimized'))
    })

    await check('the host log shows no sign-in key', async () => {
      const { json } = await server.api('GET', '/__test/outbox')
      const keys = (json?.data ?? []).map((message) => new URL(message.link).searchParams.get('token'))
      const log = host.stderr()
      assert.deepEqual(
        keys.filter((key) => key && log.includes(key)),
        [],
      )
    })
  } finally {
    await host.stop()
    await windowManager.stop()
    await desktop.stop()
  }
  finish()
}
