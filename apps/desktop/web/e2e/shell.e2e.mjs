// The application frame in Debian's Chromium against a local talvane-server: the page title,
// two-key shortcuts, the offline banner, the sidebar's width across a reload, a note-taker's
// confinement and a session refused for good.
import assert from 'node:assert/strict'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { setAccountRole } from './lib/talvane-server.mjs'

const { check, finish } = createChecks('shell')
const { server, site, context, page, pageErrors, stop } = await startBrowserJourney('shell')

const accounts = {
  student: { firstName: 'Mary', lastName: 'Somerville', email: 'mary@example.com', password: 'Connexion1!' },
  noteTaker: { firstName: 'Ada', lastName: 'Byron', email: 'ada.notes@example.com', password: 'Bernoulli1!' },
}
for (const account of Object.values(accounts)) {
  const created = await server.api('POST', '/users', {
    ...account,
    name: `${account.firstName} ${account.lastName}`,
    location: 'GB',
  })
  assert.equal(created.status, 201, JSON.stringify(created.json))
}
await setAccountRole(server, accounts.noteTaker.email, 'Worker')

const onPath = (path) => page.waitForURL((url) => url.pathname === path)
const accountButton = (account) =>
  page.getByRole('button', { name: `Account - ${account.firstName} ${account.lastName}` })
const sidebar = () => page.getByRole('complementary', { name: 'Main navigation' })
const sidebarWidth = () => sidebar().evaluate((element) => element.getBoundingClientRect().width)

// Remembered, so that a reload keeps the sign-in.
async function logIn(account) {
  await page.goto(`${site.url}/login`)
  await page.getByPlaceholder('Email').fill(account.email)
  await page.getByPlaceholder('Password').fill(account.password)
  await page.getByRole('checkbox', { name: 'Remember me' }).check()
  await page.getByRole('button', { name: 'Log in' }).click()
}

async function signOut(account) {
  await accountButton(account).click()
  await page.getByRole('menuitem', { name: 'Sign out' }).click()
  await onPath('/')
}

async function dragHandle(by) {
  const handle = page.locator('[data-sidebar-resize-handle]')
  const box = await handle.boundingBox()
  const x = box.x + box.width / 2
  const y = box.y + box.height / 2
  await page.mouse.move(x, y)
  await page.mouse.down()
  await page.mouse.move(x + by / 2, y, { steps: 4 })
  await page.mouse.move(x + by, y, { steps: 4 })
  await page.mouse.up()
}

try {
  await check('signed in, the dashboard is titled after itself and the brand', async () => {
    await logIn(accounts.student)
    await onPath('/dashboard')
    await accountButton(accounts.student).waitFor()
    await page.waitForFunction(() => document.title === 'Dashboard - Talvane')
    assert.equal(await page.getByRole('main').getAttribute('aria-label'), 'Dashboard')
  })

  await check('G then A goes to the archive, but not while typing in a field', async () => {
    await page.getByRole('main').evaluate((main) => {
      const field = document.createElement('input')
      field.setAttribute('aria-label', 'journey field')
      main.prepend(field)
    })
    await page.getByRole('textbox', { name: 'journey field' }).click()
    await page.keyboard.type('ga')
    assert.equal(await page.getByRole('textbox', { name: 'journey field' }).inputValue(), 'ga')
    assert.equal(new URL(page.url()).pathname, '/dashboard')
    await page.getByRole('main').focus()
    await page.keyboard.press('g')
    await page.keyboard.press('a')
    await onPath('/archive')
    await page.waitForFunction(() => document.title === 'Archive - Talvane')
    assert.equal(await page.getByRole('button', { name: 'Archive' }).getAttribute('aria-current'), 'page')
  })

  await check('going offline shows the banner; back online, the reconnected banner shows and goes', async () => {
    await context.setOffline(true)
    await page.getByText("You're offline. Some features may not be available until you reconnect.").waitFor()
    await context.setOffline(false)
    const back = page.getByText("You're back online!")
    await back.waitFor()
    assert.equal(await page.getByText("You're offline.", { exact: false }).count(), 0)
    await back.waitFor({ state: 'detached', timeout: 15_000 })
  })

  await check('the sidebar drag stops at 560 px and 260 px, and the width survives a reload', async () => {
    assert.equal(await sidebarWidth(), 320)
    await dragHandle(400)
    assert.equal(await sidebarWidth(), 560)
    await dragHandle(-500)
    assert.equal(await sidebarWidth(), 260)
    await dragHandle(40)
    assert.equal(await sidebarWidth(), 300)
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('qv-ui') ?? 'null'))
    assert.equal(stored?.state?.sidebarWidth, 300)
    await page.reload()
    await accountButton(accounts.student).waitFor()
    await page.waitForFunction(() => document.querySelector('aside')?.getBoundingClientRect().width === 300)
  })

  await check('a folder made from the sidebar’s create menu is a private folder on the server', async () => {
    await page.getByRole('button', { name: 'Create new' }).click()
    await page.getByRole('menuitem', { name: /New folder/ }).click()
    const dialog = page.getByRole('dialog', { name: 'Create new folder' })
    await dialog.getByRole('textbox', { name: 'Folder name' }).fill('Thermodynamics')
    await dialog.getByRole('button', { name: 'Create' }).click()
    await page.getByText('Folder created').waitFor()
    await dialog.waitFor({ state: 'detached' })
    const token = await page.evaluate(() => localStorage.getItem('accessToken'))
    const listed = await fetch(`${server.url}/self/folders/list`, { headers: { Authorization: `Bearer ${token}` } })
    const folders = (await listed.json()).data
    assert.deepEqual(
      folders.map((folder) => [folder.title, folder.isShared]),
      [['Thermodynamics', false]],
    )
  })

  await check('a note-taker visiting the dashboard is sent to their own page', async () => {
    await signOut(accounts.student)
    await logIn(accounts.noteTaker)
    await onPath('/notetaker-dashboard')
    await page.goto(`${site.url}/dashboard`)
    await onPath('/notetaker-dashboard')
    await page.waitForFunction(() => document.title === 'Assigned Sessions - Talvane')
    assert.equal(await page.getByRole('button', { name: 'Create new' }).count(), 0)
    await signOut(accounts.noteTaker)
  })

  await check('no uncaught page errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
}
finish()
