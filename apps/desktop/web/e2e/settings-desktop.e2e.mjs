// The settings dialog in the real desktop host under a private Xvfb: it opens from the
// sidebar, Dark repaints the window at once and is stored, and the display-language flags are
// the app's own files, shown without asking any network for them.
import assert from 'node:assert/strict'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, insideXvfb, waitUntil } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('settings-desktop')
  const { check, finish } = createChecks('settings-desktop')
  const desktop = await startDesktopRun(nativeBuild)
  const { server } = desktop
  const person = { firstName: 'Ida', lastName: 'Desk', email: 'ida.desk@example.com', password: 'Compiler1!' }
  const created = await server.api('POST', '/users', { ...person, name: 'Ida Desk', location: 'GB' })
  assert.equal(created.status, 201, JSON.stringify(created.json))
  desktop.startHost()
  const { inMain } = desktop
  const dialogShown = () => inMain(`return document.querySelector('[data-tour="settings-dialog"]') !== null`)
  const pressKey = (selector, key) =>
    inMain(
      `document.querySelector(${JSON.stringify(selector)}).dispatchEvent(new KeyboardEvent('keydown', { key: ${JSON.stringify(key)}, bubbles: true })); return true`,
    )

  try {
    await check('signed in, the settings dialog opens from the sidebar', async () => {
      await desktop.signIn(person)
      await inMain(`document.querySelector('[data-tour="sidebar-settings"]').click(); return true`)
      await waitUntil('the settings dialog', dialogShown)
    })

    await check('Dark repaints the window at once and is stored', async () => {
      await inMain(`document.querySelector('[data-tour="settings-tab-customisation"]').click(); return true`)
      await waitUntil('the theme choices', () =>
        inMain(
          `return [...document.querySelectorAll('button[aria-pressed]')].some((b) => b.textContent.startsWith('Dark'))`,
        ),
      )
      await inMain(
        `[...document.querySelectorAll('button[aria-pressed]')].find((b) => b.textContent.startsWith('Dark')).click(); return true`,
      )
      await waitUntil('the dark look', () => inMain(`return document.documentElement.classList.contains('dark')`))
      assert.equal(await inMain(`return localStorage.getItem('qv-theme')`), 'dark')
      const background = await inMain(`return getComputedStyle(document.body).backgroundColor`)
      await inMain(
        `[...document.querySelectorAll('button[aria-pressed]')].find((b) => b.textContent.startsWith('Light')).click(); return true`,
      )
      await waitUntil(
        'the light look',
        async () => !(await inMain(`return document.documentElement.classList.contains('dark')`)),
      )
      assert.notEqual(await inMain(`return getComputedStyle(document.body).backgroundColor`), background)
    })

    await check('the display-language flags are the app’s own files and show', async () => {
      await pressKey('[aria-label="Display language"]', 'Enter')
      await waitUntil('the language list', () =>
        inMain(`return document.querySelectorAll('[role="option"] img').length === 8`),
      )
      const flags = await inMain(`
        const images = [...document.querySelectorAll('[role="option"] img')]
        await Promise.all(images.map((image) => image.decode().catch(() => null)))
        return images.map((image) => ({ src: image.src.slice(0, 40), width: image.naturalWidth }))`)
      for (const flag of flags) {
        assert.match(flag.src, /^(app:\/\/localhost\/|data:image\/svg\+xml)/, JSON.stringify(flag))
        assert.ok(flag.width > 0, `a flag did not show: ${JSON.stringify(flag)}`)
      }
    })
  } finally {
    await desktop.stop()
  }
  finish()
}
