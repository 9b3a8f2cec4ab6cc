// The onboarding tour in Debian's Chromium (with its fake microphone) against a local
// talvane-server: a new account is offered the tour once; the main tour advances as the user
// opens the record page, starts and discards a practice recording, opens the upload page and
// the new-folder dialog, and opens and closes the settings, every action done once with the
// mouse on the highlighted element and once with the keyboard on the element the tour focuses,
// each settings step on its tab; every page tour runs; every step of the tour's own table (read
// from the app's source, the folder steps included, for an account with folders of its own and
// shared with it) finds its mark on its page, once; the settings' replay starts the tour again
// from home; stopping a tour midway closes the dialog it had open, the new-folder dialog too.
import assert from 'node:assert/strict'
import { apiSignIn, callWithToken, seedOrganisation, signOutOnPage } from './lib/accounts.mjs'
import { chromiumArgs } from './lib/browser.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { loadTourTable } from './lib/tour-table.mjs'

const { check, finish } = createChecks('onboarding')
const table = await loadTourTable()
const { server, site, page, pageErrors, stop } = await startBrowserJourney(
  'onboarding',
  {
    args: [...chromiumArgs, '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
    permissions: ['microphone'],
  },
  { tourOffered: false },
)

const password = 'Corr3ct-Horse'
// Tia has a folder of her own and one her instructor Vic shares with her; Ugo has none.
const tia = { email: 'tia.tour@example.com', firstName: 'Tia', lastName: 'Tour' }
const ugo = { email: 'ugo.tour@example.com', firstName: 'Ugo', lastName: 'Tour' }
const vic = { email: 'vic.tour@example.com', firstName: 'Vic', lastName: 'Tour' }
const seeded = await server.api('POST', '/__test/seed', {
  accounts: [tia, ugo, vic].map((person) => ({ ...person, password })),
})
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
await seedOrganisation(server, [
  [vic, 'instructor'],
  [tia, 'student'],
])

const withFolders = { hasFolders: true, hasSharedFolders: true }
const withoutFolders = { hasFolders: false, hasSharedFolders: false }
const mainTour = table.stepsInEffect(null, withFolders)
const waitsForAction = (step) => step.advanceOn !== undefined && step.advanceOn !== 'next-button'

const tooltip = () => page.locator('[data-tour-tooltip]')
const onStep = (id) => page.locator(`[data-tour-tooltip="${id}"]`).waitFor({ timeout: 60_000 })
const stepId = () => tooltip().getAttribute('data-tour-tooltip')
const running = () => page.evaluate(() => document.body.getAttribute('data-tour-active') === 'true')
const onPath = (path) => page.waitForURL((url) => url.pathname === path)
const settingsDialog = () => page.locator("[data-tour='settings-dialog']")

async function logIn(person) {
  await page.goto(`${site.url}/login`)
  await page.getByPlaceholder('Email').fill(person.email)
  await page.getByPlaceholder('Password').fill(password)
  await page.getByRole('checkbox', { name: 'Remember me' }).check()
  await page.getByRole('button', { name: 'Log in' }).click()
  await onPath('/dashboard')
}

// Every step shown and, by step, how many elements carried its mark each time it showed.
const walked = new Set()
const marksSeen = new Map()

/** Waits for the step, then checks its place: its page, its number, its mark and its settings tab. */
async function showStep(tour, step, index, total) {
  await page
    .locator(`[data-tour-tooltip="${step.id}"]`, { hasText: `Step ${index + 1} of ${total}` })
    .waitFor({ timeout: 60_000 })
  const path = new URL(page.url()).pathname
  assert.ok(table.matchTourRoute(step.route, path), `step ${step.id} of the ${tour} tour shows on ${path}`)
  if (step.target !== 'body') {
    const seen = { tour, path, count: await page.locator(step.target).count() }
    marksSeen.set(step.id, [...(marksSeen.get(step.id) ?? []), seen])
  }
  if (step.settingsTab) await page.locator(`[data-settings-tab='${step.settingsTab}']`).waitFor()
  walked.add(step.id)
}

// An action step hands the keyboard to its element, and lets the mouse reach it: either does
// what the step asks.
async function doAction(step, by) {
  await tooltip().getByText('Try it to continue').waitFor()
  if (by === 'mouse') {
    await page.locator(step.target).click()
    return
  }
  await waitUntil(`the focus on ${step.target}`, () =>
    page.evaluate((wanted) => {
      const target = document.querySelector(wanted)
      return Boolean(target && document.activeElement && target.contains(document.activeElement))
    }, step.target),
  )
  await page.keyboard.press('Enter')
}

/**
 * Walks a tour's steps as the table gives them, up to (not including) `until` or to its end,
 * doing the main tour's actions `by` the mouse or the keyboard.
 */
async function walkTour(tour, steps, until, by = 'keyboard') {
  for (const [index, step] of steps.entries()) {
    if (step.id === until) return
    await showStep(tour, step, index, steps.length)
    if (index === steps.length - 1) await tooltip().getByRole('button', { name: 'Finish tour' }).click()
    else if (tour === 'main' && waitsForAction(step)) await doAction(step, by)
    else await tooltip().getByRole('button', { name: 'Next' }).click()
  }
  await tooltip().waitFor({ state: 'detached' })
}

// The page tours in the order a page's tour is looked for: their own, then the main tour's pages.
const pageTours = [
  ...Object.keys(table.moduleTourSteps),
  ...new Set(table.tourSteps.flatMap((step) => (step.module ? [step.module] : []))),
]
let sessionId

try {
  await check('seeded: Tia has a folder of her own and one shared with her', async () => {
    const tiaAuth = await apiSignIn(server, tia.email, password)
    const vicAuth = await apiSignIn(server, vic.email, password)
    const own = await callWithToken(server, tiaAuth.token, 'POST', '/self/folders', {
      title: 'Botany',
      localFolderId: crypto.randomUUID(),
    })
    assert.equal(own.status, 201, JSON.stringify(own.json))
    const shared = await callWithToken(server, vicAuth.token, 'POST', '/self/folders', {
      title: 'Chemistry',
      localFolderId: crypto.randomUUID(),
    })
    assert.equal(shared.status, 201, JSON.stringify(shared.json))
    const grant = await callWithToken(server, vicAuth.token, 'POST', `/self/folders/${shared.json.data.id}/access`, {
      grants: [{ userId: tiaAuth.id }],
    })
    assert.deepEqual(grant.json?.data?.results, [{ userId: tiaAuth.id, result: 'granted' }], JSON.stringify(grant.json))
    const made = await callWithToken(server, tiaAuth.token, 'POST', '/self/sessions', {
      title: 'Toured',
      localSessionId: crypto.randomUUID(),
    })
    assert.ok(made.status >= 200 && made.status < 300, JSON.stringify(made.json))
    sessionId = made.json.data.id
  })

  await check('a new account is offered the tour on its dashboard, with its folder steps', async () => {
    await logIn(tia)
    await onStep('welcome')
    assert.equal(await running(), true)
    await tooltip()
      .filter({ hasText: `Step 1 of ${mainTour.length}` })
      .waitFor()
    assert.equal(mainTour.length, table.tourSteps.length)
  })

  await check('the main tour advances as the user clicks what it points at, and ends completed', async () => {
    await walkTour('main', mainTour, undefined, 'mouse')
    assert.equal(await running(), false)
    assert.equal(await page.locator("[data-tour='folder-dialog'], [data-tour='settings-dialog']").count(), 0)
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('qv-onboarding') ?? '{}'))
    assert.equal(stored.state?.completed, true)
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

  for (const module of pageTours) {
    await check(`“Show me around this page” runs the page tour of ${module}`, async () => {
      const steps = table.stepsInEffect(module, withFolders)
      const path = module === 'settings' ? '/dashboard' : module.replace('$sessionId', sessionId)
      await page.goto(`${site.url}${path}`)
      // The settings dialog has its own button, and its tour runs wherever the dialog is open.
      if (module === 'settings') await page.locator("[data-tour='sidebar-settings']").click()
      const firstMark = steps.find((step) => step.target !== 'body')
      await page.locator(firstMark.target).first().waitFor()
      if (module === 'settings')
        await settingsDialog().getByRole('button', { name: 'Show me around this page' }).click()
      else await page.locator("[data-tour='sidebar-tour']").click()
      await walkTour(module, steps)
      assert.equal(await running(), false)
      await settingsDialog().waitFor({ state: 'detached' })
      const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('qv-onboarding') ?? '{}'))
      assert.equal(stored.state?.completed, true)
    })
  }

  await check('“Replay the tour” in the settings’ support tab starts the tour again from home', async () => {
    await page.goto(`${site.url}/archive`)
    await page.locator("[data-tour='archive-list']").first().waitFor()
    await page.locator("[data-tour='sidebar-settings']").click()
    await page.locator("[data-tour='settings-tab-support']").click()
    await settingsDialog().getByRole('button', { name: 'Replay the tour' }).click()
    await onPath('/dashboard')
    await showStep('replayed', mainTour[0], 0, mainTour.length)
    await settingsDialog().waitFor({ state: 'detached' })
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('qv-onboarding') ?? '{}'))
    assert.equal(stored.state?.completed, false)
    await tooltip().getByRole('button', { name: 'Skip tour' }).click()
    await tooltip().waitFor({ state: 'detached' })
  })

  await check('skipped while it points into the new-folder dialog, the tour leaves no dialog open', async () => {
    await page.locator("[data-tour='sidebar-settings']").click()
    await page.locator("[data-tour='settings-tab-support']").click()
    await settingsDialog().getByRole('button', { name: 'Replay the tour' }).click()
    await walkTour('main', mainTour, 'folder-dialog', 'mouse')
    await onStep('folder-dialog')
    const dialog = page.locator("[data-tour='folder-dialog']")
    await dialog.waitFor()
    await tooltip().getByRole('button', { name: 'Skip tour' }).click()
    await dialog.waitFor({ state: 'detached' })
    assert.equal(await running(), false)
    assert.equal(await page.getByRole('dialog').count(), 0)
  })

  await check(
    'without folders the tour has no folder steps; stopping it midway closes the dialog it had open',
    async () => {
      await signOutOnPage(page)
      await logIn(ugo)
      const steps = table.stepsInEffect(null, withoutFolders)
      assert.equal(steps.length, mainTour.length - 2)
      await walkTour('main', steps, 'settings-account')
      await onStep('settings-account')
      await settingsDialog().waitFor()
      await tooltip().getByRole('button', { name: 'Skip tour' }).click()
      await settingsDialog().waitFor({ state: 'detached' })
      assert.equal(await running(), false)
      assert.notEqual(await stepId().catch(() => null), 'settings-account')
    },
  )

  await check('every step of the table was shown, and its mark was on its page exactly once', async () => {
    const allSteps = [...table.tourSteps, ...Object.values(table.moduleTourSteps).flat()]
    assert.deepEqual(
      allSteps.filter((step) => !walked.has(step.id)).map((step) => step.id),
      [],
      'steps never shown',
    )
    const wrong = [...marksSeen].flatMap(([id, seen]) =>
      seen.filter(({ count }) => count !== 1).map((at) => ({ id, ...at })),
    )
    assert.deepEqual(wrong, [], 'marks found other than once')
  })

  await check('no page errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  finish()
}
