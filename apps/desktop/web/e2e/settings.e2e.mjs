// Settings, profile and reading voices in Debian's Chromium against a local talvane-server:
// French switches the whole interface at once, the names of countries, languages and the
// recording's own voice included, and survives a reload; the date format changes
// the dashboard's dates and the text size the transcript's; the account tab saves the country
// and changes the password (a wrong current one is refused without signing out); the session
// page's voice picker plays only the last sample asked for and reads the transcript aloud in
// the voice chosen there; signing out of French shows the welcome page in English at once.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { apiSignIn, callWithToken, signOutOnPage } from './lib/accounts.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { uploadSpokenSession } from './lib/spoken-session.mjs'

const { check, finish } = createChecks('settings')
const { server, site, page, pageErrors, stop } = await startBrowserJourney('settings')
const workDir = await mkdtemp(join(tmpdir(), 'talvane-settings-'))

const oldPassword = 'Corr3ct-Horse'
const newPassword = 'Batt3ry-Staple'
const person = { email: 'sam.settings@example.com', firstName: 'Sam', lastName: 'Settings' }
const seeded = await server.api('POST', '/__test/seed', { accounts: [{ ...person, password: oldPassword }] })
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
const clip = join(workDir, 'lecture.wav')
await promisify(execFile)('flite', [
  '-voice',
  'awb',
  '-t',
  'Rivers carry water to the sea. Rain falls on the hills and runs down the valleys. ' +
    'Over many years the water cuts deep channels into the rock.',
  '-o',
  clip,
])

// Every media element that starts, for the checks to read back.
await page.addInitScript(() => {
  window.__talvanePlayed = []
  const play = HTMLMediaElement.prototype.play
  HTMLMediaElement.prototype.play = function (...args) {
    window.__talvaneMedia = this
    window.__talvanePlayed.push(this.currentSrc || this.src)
    return play.apply(this, args)
  }
})
const played = () => page.evaluate(() => window.__talvanePlayed)

async function logIn(password) {
  await page.goto(`${site.url}/login`)
  await page.getByPlaceholder('Email').fill(person.email)
  await page.getByPlaceholder('Password').fill(password)
  await page.getByRole('checkbox', { name: 'Remember me' }).check()
  await page.getByRole('button', { name: 'Log in' }).click()
}
const onPath = (path) => page.waitForURL((url) => url.pathname === path)
const dialog = () => page.locator('[data-tour="settings-dialog"]')
async function openSettings(tab) {
  await page.locator('[data-tour="sidebar-settings"]').click()
  await dialog().waitFor()
  if (tab) await dialog().getByRole('button', { name: tab, exact: true }).click()
}
const closeSettings = async () => {
  await dialog().locator('[data-tour="settings-close"]').click()
  await dialog().waitFor({ state: 'detached' })
}
async function choose(label, option) {
  await dialog().getByRole('combobox', { name: label }).click()
  await page.getByRole('option', { name: option }).click()
}
const toastText = (text) => page.locator('[data-sonner-toast]', { hasText: text })

let sessionId = ''
let auth = null

try {
  await check('a session with a transcript to study', async () => {
    await logIn(oldPassword)
    await onPath('/dashboard')
    await uploadSpokenSession(page, site.url, clip, 'Rivers')
    auth = await apiSignIn(server, person.email, oldPassword)
    sessionId = (await callWithToken(server, auth.token, 'GET', '/self/sessions')).json.data.find(
      (session) => session.title === 'Rivers',
    ).id
  })

  await check('French switches every visible text at once and survives a reload', async () => {
    await page.goto(`${site.url}/dashboard`)
    await openSettings('Customization')
    await choose('Display language', /fr-FR/)
    await dialog().getByRole('heading', { name: 'Paramètres' }).waitFor()
    await page.locator('[data-tour="sidebar-settings"]').getByText('Paramètres', { exact: true }).waitFor()
    await dialog().getByRole('heading', { name: 'Personnalisation' }).waitFor()
    await page.reload()
    await page.locator('[data-tour="sidebar-settings"]').getByText('Paramètres', { exact: true }).waitFor()
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr')
    // The names of countries, of languages in sentences and of the recording's own voice too.
    await openSettings('Compte')
    await dialog().getByRole('combobox', { name: 'Lieu' }).click()
    await page.getByRole('option', { name: /Royaume-Uni/ }).waitFor()
    await page.getByRole('option', { name: /Autre/ }).click()
    await dialog().getByRole('combobox', { name: 'Lieu' }).filter({ hasText: 'Autre' }).waitFor()
    await closeSettings()
    await page.goto(`${site.url}/session/${sessionId}`)
    await openSettings('Personnalisation')
    await dialog().getByText('Par défaut pour français', { exact: true }).waitFor()
    await dialog().getByTestId('reading-voice-name').getByText('Audio d’origine', { exact: true }).waitFor()
    await choose('Langue d’affichage', /en-US/)
    await dialog().getByRole('heading', { name: 'Settings' }).waitFor()
    await closeSettings()
    await page.goto(`${site.url}/dashboard`)
  })

  await check('the date format changes the dashboard’s dates', async () => {
    const row = page.locator('[data-tour="sessions-table"]').getByText('Rivers').first()
    await row.waitFor()
    const table = page.locator('[data-tour="sessions-table"]')
    await table
      .getByText(/\d\d\/\d\d\/\d{4}/)
      .first()
      .waitFor()
    await openSettings('Customization')
    await choose('Date format', /^YYYY-MM-DD/)
    await closeSettings()
    await table
      .getByText(/\d{4}-\d\d-\d\d/)
      .first()
      .waitFor()
    assert.equal(await table.getByText(/\d\d\/\d\d\/\d{4}/).count(), 0)
  })

  await check('the text size changes the transcript’s size', async () => {
    await page.goto(`${site.url}/session/${sessionId}`)
    const transcript = page.locator('.transcript-tiptap').first()
    await transcript.waitFor()
    const size = () => transcript.evaluate((element) => parseFloat(getComputedStyle(element).fontSize))
    const before = await size()
    await openSettings('Customization')
    await choose('Text size', 'Extra large')
    await closeSettings()
    await waitUntil('the transcript to grow', async () => (await size()) === before * 1.5)
  })

  await check('the voice picker plays only the second of two quick samples', async () => {
    // Alan's sample is held back until Sarah's has been asked for, so it arrives late.
    /** @type {(value?: unknown) => void} */
    let releaseAlan = () => {}
    const alanHeld = new Promise((resolve) => (releaseAlan = resolve))
    let sarahAsked = false
    await page.route(/\/self\/voices\/flite-awb\/sample\//, async (route) => {
      await alanHeld
      await route.continue()
    })
    await page.route(/\/self\/voices\/flite-slt\/sample\//, async (route) => {
      sarahAsked = true
      await route.continue()
    })
    await page.getByTitle('Read', { exact: true }).click()
    await page.getByRole('button', { name: 'Change', exact: true }).click()
    const picker = page.getByRole('dialog', { name: 'Choose a reading voice' })
    await picker.waitFor()
    await picker.getByRole('button', { name: 'Preview Alan' }).click()
    await picker.getByRole('button', { name: 'Preview Sarah' }).click()
    await waitUntil('Sarah’s sample to be asked for', async () => sarahAsked)
    await picker.getByRole('button', { name: 'Stop preview of Sarah' }).waitFor()
    const alanAnswered = page.waitForResponse(/\/self\/voices\/flite-awb\/sample\//)
    releaseAlan()
    await alanAnswered
    // Two frames after Alan's late answer, which the picker drops: his sample never plays.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))))
    const samples = (await played()).filter((src) => src.includes('/storage/voice-samples/'))
    assert.ok(samples.length >= 1 && samples.every((src) => src.includes('/flite-slt/')), JSON.stringify(samples))
    await page.unroute(/\/self\/voices\/flite-awb\/sample\//)
    await page.unroute(/\/self\/voices\/flite-slt\/sample\//)
  })

  await check('the voice chosen on the session page reads the transcript aloud', async () => {
    const picker = page.getByRole('dialog', { name: 'Choose a reading voice' })
    await picker.getByRole('button', { name: 'Select voice: Sarah' }).click()
    await picker.getByRole('button', { name: 'Use Sarah' }).click()
    await picker.waitFor({ state: 'detached' })
    const trigger = page.getByTitle('Read', { exact: true })
    await trigger.getByText('Read', { exact: true }).waitFor({ timeout: 180_000 })
    await trigger.click()
    await page.getByRole('button', { name: 'Read whole transcript' }).click()
    await waitUntil(
      'Sarah reading',
      async () =>
        page.evaluate(() => {
          const media = window.__talvaneMedia
          return Boolean(media && (media.currentSrc || media.src).includes('/storage/voices/') && !media.paused)
        }),
      120_000,
    )
    await page.locator('span', { hasText: 'Reading transcript' }).getByText('Sarah', { exact: true }).waitFor()
    const voice = (await callWithToken(server, auth.token, 'GET', `/self/sessions/${sessionId}`)).json.data.uploads[0]
      .id
    const voiced = await callWithToken(server, auth.token, 'GET', `/self/uploads/${voice}/voices/flite-slt`)
    assert.ok(voiced.json.data.alignmentJson.length > 0, 'the server timed the voice’s words')
  })

  await check('the country is saved on the server', async () => {
    await page.goto(`${site.url}/dashboard`)
    await openSettings('Account')
    await choose('Location', /Canada/)
    await dialog().getByRole('button', { name: 'Save' }).click()
    await toastText('Location updated.').waitFor()
    const self = await callWithToken(server, auth.token, 'GET', '/self')
    assert.equal(self.json.data.location, 'CA')
  })

  await check('a wrong current password is refused with its text and the user stays signed in', async () => {
    await dialog().getByLabel('Current password *', { exact: true }).fill('not-my-password')
    await dialog().getByLabel('New password *', { exact: true }).fill(newPassword)
    await dialog().getByLabel('Confirm new password *', { exact: true }).fill(newPassword)
    await dialog().getByRole('button', { name: 'Change password' }).click()
    await toastText('Your current password is incorrect.').waitFor()
    assert.equal(new URL(page.url()).pathname, '/dashboard')
    await dialog().waitFor()
    assert.equal(await dialog().getByLabel('Current password *', { exact: true }).inputValue(), 'not-my-password')
  })

  await check('after a change the new password signs in and the old one does not', async () => {
    await dialog().getByLabel('Current password *', { exact: true }).fill(oldPassword)
    await dialog().getByRole('button', { name: 'Change password' }).click()
    await toastText('Password changed successfully.').waitFor()
    await closeSettings()
    await signOutOnPage(page)
    const refused = await server.api('POST', '/auth/login', { email: person.email, password: oldPassword })
    assert.equal(refused.status, 401, JSON.stringify(refused.json))
    await logIn(newPassword)
    await onPath('/dashboard')
  })

  await check('signing out of the French interface shows the welcome page in English at once', async () => {
    await openSettings('Customization')
    await choose('Display language', /fr-FR/)
    await dialog().getByRole('heading', { name: 'Paramètres' }).waitFor()
    await closeSettings()
    await page.getByRole('button', { name: /^Compte - / }).click()
    await page.getByRole('menuitem', { name: 'Se déconnecter' }).click()
    await page.waitForURL((url) => url.pathname === '/')
    await page.getByRole('heading', { name: /Welcome to/ }).waitFor()
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en')
    await logIn(newPassword)
    await page.locator('[data-tour="sidebar-settings"]').getByText('Settings', { exact: true }).waitFor()
  })

  await check('no page errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  await rm(workDir, { recursive: true, force: true })
  finish()
}
