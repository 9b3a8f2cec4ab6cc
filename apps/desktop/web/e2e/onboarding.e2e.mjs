// The onboarding tour in Debian's Chromium (with its fake microphone) against a local
// talvane-server: a new account is offered the tour once; the main tour advances as the user
// opens the record page, starts and discards a practice recording, opens the upload page and
// the new-folder dialog, and opens and closes the settings, every action done with the keyboard
// on the element the tour focuses; stopping a tour midway closes the dialog it had open; the
// dashboard's "Show me around this page" runs its page tour; every step's mark is on its page,
// once.
import assert from 'node:assert/strict'
import { apiSignIn, callWithToken, signOutOnPage } from './lib/accounts.mjs'
import { chromiumArgs } from './lib/browser.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'

const { check, finish } = createChecks('onboarding')
const { server, site, page, pageErrors, stop } = await startBrowserJourney(
  'onboarding',
  {
    args: [...chromiumArgs, '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
    permissions: ['microphone'],
  },
  { tourOffered: false },
)

const password = 'Corr3ct-Horse'
const people = [
  { email: 'tia.tour@example.com', firstName: 'Tia', lastName: 'Tour' },
  { email: 'ugo.tour@example.com', firstName: 'Ugo', lastName: 'Tour' },
]
const seeded = await server.api('POST', '/__test/seed', {
  accounts: people.map((person) => ({ ...person, password })),
})
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))

const tooltip = () => page.locator('[data-tour-tooltip]')
const onStep = (id) => page.locator(`[data-tour-tooltip="${id}"]`).waitFor({ timeout: 60_000 })
const stepId = () => tooltip().getAttribute('data-tour-tooltip')
const running = () => page.evaluate(() => document.body.getAttribute('data-tour-active') === 'true')
const next = async (id) => {
  await onStep(id)
  await tooltip().getByRole('button', { name: 'Next' }).click()
}
const onPath = (path) => page.waitForURL((url) => url.pathname === path)

// An action step hands the keyboard to its element; Enter on it does what the step asks.
async function pressFocused(id, selector) {
  await onStep(id)
  await tooltip().getByText('Try it to continue').waitFor()
  await waitUntil(`the focus on ${selector}`, () =>
    page.evaluate((wanted) => {
      const target = document.querySelector(wanted)
      return Boolean(target && document.activeElement && target.contains(document.activeElement))
    }, selector),
  )
  await page.keyboard.press('Enter')
}

async function logIn(person) {
  await page.goto(`${site.url}/login`)
  await page.getByPlaceholder('Email').fill(person.email)
  await page.getByPlaceholder('Password').fill(password)
  await page.getByRole('checkbox', { name: 'Remember me' }).check()
  await page.getByRole('button', { name: 'Log in' }).click()
  await onPath('/dashboard')
}

// Each step's mark, counted on the page it is shown on.
const seenMarks = new Map()
async function recordMark(id, target) {
  if (target === 'body') return
  const count = await page.locator(target).count()
  seenMarks.set(id, count)
}
const marks = {
  'sidebar-overview': "[data-tour='sidebar']",
  'sidebar-home': "[data-tour='sidebar-home']",
  'sidebar-archive': "[data-tour='sidebar-archive']",
  'sidebar-settings': "[data-tour='sidebar-settings']",
  'sidebar-sign-out': "[data-tour='sidebar-sign-out']",
  'sessions-table': "[data-tour='sessions-table']",
  'search-input': "[data-tour='search-input']",
  'record-button': "[data-tour='record-button']",
  'recording-controls': "[data-tour='recording-controls']",
  'recording-start': "[data-tour='recording-toggle']",
  'recording-discard': "[data-tour='recording-discard']",
  'recording-discard-confirm': "[data-tour='discard-confirm-button']",
  'upload-button': "[data-tour='upload-button']",
  'upload-intro': "[data-tour='upload-drop-zone']",
  'upload-back-home': "[data-tour='sidebar-home']",
  'new-folder-button': "[data-tour='new-folder-button']",
  'folder-dialog': "[data-tour='folder-dialog']",
  'settings-open': "[data-tour='sidebar-settings']",
  'settings-account': "[data-tour='settings-tab-account']",
  'settings-support': "[data-tour='settings-tab-support']",
  'settings-customisation': "[data-tour='settings-tab-customisation']",
  'settings-shortcuts': "[data-tour='settings-tab-shortcuts']",
  'settings-whats-new': "[data-tour='settings-tab-whats-new']",
  'settings-close': "[data-tour='settings-close']",
  'outro-sign-out': "[data-tour='sidebar-sign-out']",
}
async function nextCounting(id) {
  await onStep(id)
  await recordMark(id, marks[id] ?? 'body')
  await tooltip().getByRole('button', { name: 'Next' }).click()
}
async function pressCounting(id) {
  await onStep(id)
  await recordMark(id, marks[id])
  await pressFocused(id, marks[id])
}

// The main tour's steps without the folder ones (the accounts have no folders), and those that wait for an action.
const mainTour = [
  'welcome',
  'sidebar-overview',
  'sidebar-home',
  'sidebar-archive',
  'sidebar-settings',
  'sidebar-sign-out',
  'sessions-table',
  'search-input',
  'record-button',
  'recording-controls',
  'recording-start',
  'recording-discard',
  'recording-discard-confirm',
  'upload-button',
  'upload-intro',
  'upload-supplementary',
  'upload-back-home',
  'new-folder-button',
  'folder-dialog',
  'settings-open',
  'settings-account',
  'settings-support',
  'settings-customisation',
  'settings-shortcuts',
  'settings-whats-new',
  'settings-close',
  'outro-sign-out',
  'outro-finish',
]
const actionSteps = new Set([
  'record-button',
  'recording-start',
  'recording-discard',
  'recording-discard-confirm',
  'upload-button',
  'upload-back-home',
  'new-folder-button',
  'settings-open',
  'settings-close',
])

// Walks the main tour from its first step up to (not including) the step named.
async function walkMainTour(until) {
  for (const id of mainTour) {
    if (id === until) return
    if (actionSteps.has(id)) await pressCounting(id)
    else await nextCounting(id)
  }
}

try {
  await check('a new account is offered the tour on its dashboard', async () => {
    await logIn(people[0])
    await onStep('welcome')
    assert.equal(await running(), true)
    assert.match(await tooltip().innerText(), /Step 1 of 28/)
  })

  await check('the main tour advances as the user does what it asks, and ends completed', async () => {
    await walkMainTour('outro-finish')
    await onStep('outro-finish')
    await tooltip().getByRole('button', { name: 'Finish tour' }).click()
    await tooltip().waitFor({ state: 'detached' })
    assert.equal(await running(), false)
    assert.equal(await page.locator("[data-tour='folder-dialog'], [data-tour='settings-dialog']").count(), 0)
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('qv-onboarding') ?? '{}'))
    assert.equal(stored.state?.completed, true)
  })

  await check('every step’s mark was on its page exactly once', async () => {
    for (const [id, count] of seenMarks) assert.equal(count, 1, `step ${id} found ${count} marks`)
    assert.equal(seenMarks.size, Object.keys(marks).length)
  })

  await check('signed in again (a restart with the remembered sign-in), the tour is not offered again', async () => {
    await page.reload()
    await page.locator("[data-tour='sessions-table']").waitFor()
    await page.goto(`${site.url}/archive`)
    await page.goto(`${site.url}/dashboard`)
    await page.locator("[data-tour='sessions-table']").waitFor()
    // What keeps the offer away: the tour is marked offered and completed, and nothing runs.
    const kept = await page.evaluate(() => ({
      offered: localStorage.getItem('qv-onboarding-offered'),
      completed: JSON.parse(localStorage.getItem('qv-onboarding') ?? '{}').state?.completed,
    }))
    assert.deepEqual(kept, { offered: '1', completed: true })
    assert.equal(await running(), false)
  })

  await check('“Show me around this page” on the dashboard runs its page tour', async () => {
    await page.locator("[data-tour='sidebar-tour']").click()
    await onStep('module-intro')
    assert.match(await tooltip().innerText(), /Step 1 of 8/)
    for (const id of [
      'module-intro',
      'sidebar-overview',
      'sidebar-home',
      'sidebar-archive',
      'sidebar-settings',
      'sidebar-sign-out',
      'sessions-table',
    ])
      await next(id)
    await onStep('search-input')
    await tooltip().getByRole('button', { name: 'Finish tour' }).click()
    await tooltip().waitFor({ state: 'detached' })
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('qv-onboarding') ?? '{}'))
    assert.equal(stored.state?.completed, true)
  })

  await check('the archive’s and a session’s page tours find each mark once', async () => {
    const pageTour = async (steps) => {
      await page.locator("[data-tour='sidebar-tour']").click()
      await next('module-intro')
      for (const [id, target] of steps) {
        await onStep(id)
        assert.equal(await page.locator(target).count(), 1, `step ${id}: ${target}`)
        if (id === steps.at(-1)[0]) await tooltip().getByRole('button', { name: 'Finish tour' }).click()
        else await tooltip().getByRole('button', { name: 'Next' }).click()
      }
      await tooltip().waitFor({ state: 'detached' })
    }
    await page.goto(`${site.url}/archive`)
    await page.locator("[data-tour='archive-list']").first().waitFor()
    await pageTour([
      ['archive-intro', "[data-tour='archive-list']"],
      ['archive-view-toggle', "[data-tour='archive-view-toggle']"],
      ['archive-search', "[data-tour='archive-search']"],
    ])
    const { token } = await apiSignIn(server, people[0].email, password)
    const made = await callWithToken(server, token, 'POST', '/self/sessions', {
      title: 'Toured',
      localSessionId: crypto.randomUUID(),
    })
    assert.ok(made.status >= 200 && made.status < 300, JSON.stringify(made.json))
    await page.goto(`${site.url}/session/${made.json.data.id}`)
    await page.locator("[data-tour='session-header']").waitFor()
    await pageTour([
      ['session-header', "[data-tour='session-header']"],
      ['session-panels', "[data-tour='session-panels']"],
    ])
  })

  await check('stopping the tour midway closes the dialog it had open', async () => {
    await signOutOnPage(page)
    await logIn(people[1])
    await walkMainTour('settings-account')
    await onStep('settings-account')
    await page.locator("[data-tour='settings-dialog']").waitFor()
    await tooltip().getByRole('button', { name: 'Skip tour' }).click()
    await page.locator("[data-tour='settings-dialog']").waitFor({ state: 'detached' })
    assert.equal(await running(), false)
    assert.notEqual(await stepId().catch(() => null), 'settings-account')
  })

  await check('no page errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  finish()
}
