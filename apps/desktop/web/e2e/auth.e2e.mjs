// Sign-up, sign-out, sign-in, wrong password, magic-link request and a failing server, in
// Debian's Chromium against a production build pointed at a local talvane-server.
import assert from 'node:assert/strict'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { latestLink } from './lib/talvane-server.mjs'

const { check, finish } = createChecks('auth')
const { server, site, page, pageErrors, stop } = await startBrowserJourney('auth')
const consoleLines = []
page.on('console', (message) => consoleLines.push(message.text()))
// Every file and call of the page goes to our own site or our own server.
const foreignRequests = []
page.on('request', (request) => {
  const url = new URL(request.url())
  if (url.protocol === 'data:' || url.protocol === 'blob:') return
  if (url.origin !== new URL(site.url).origin && url.origin !== new URL(server.url).origin)
    foreignRequests.push(url.href)
})

const account = { first: 'Ada', last: 'Lovelace', email: 'ada@example.com', password: 'Analytical1!' }
const secrets = []

const onPath = (path) => page.waitForURL((url) => url.pathname === path)
const accountButton = () => page.getByRole('button', { name: `Account - ${account.first} ${account.last}` })

async function signOut() {
  await accountButton().click()
  await page.getByRole('menuitem', { name: 'Sign out' }).click()
}
const alertText = (text) => page.getByRole('alert').filter({ hasText: text })

async function logIn(email, password) {
  await page.goto(`${site.url}/login`)
  await page.getByPlaceholder('Email').fill(email)
  await page.getByPlaceholder('Password').fill(password)
  await page.getByRole('button', { name: 'Log in' }).click()
}

async function storedTokens() {
  return page.evaluate(() => {
    const from = localStorage.getItem('accessToken') !== null ? localStorage : sessionStorage
    return { accessToken: from.getItem('accessToken'), refreshToken: from.getItem('refreshToken') }
  })
}

try {
  await check('the welcome page shows with its two ways in', async () => {
    await page.goto(site.url)
    await page.getByRole('heading', { name: /Welcome to\s*Talvane/ }).waitFor()
    assert.equal(await page.title(), 'Talvane')
    await page.getByRole('link', { name: 'Log in' }).waitFor()
    await page.getByRole('link', { name: 'Sign up' }).waitFor()
  })

  await check('sign up lands on the dashboard, signed in', async () => {
    await page.getByRole('link', { name: 'Sign up' }).click()
    await onPath('/signup')
    await page.getByPlaceholder('First name').fill(account.first)
    await page.getByPlaceholder('Last name').fill(account.last)
    await page.getByPlaceholder('Email').fill(account.email)
    await page.getByRole('combobox').click()
    // The flags are the app's own images, shown without asking anyone else.
    const flag = page.getByRole('option', { name: 'United Kingdom' }).getByRole('img', { name: 'United Kingdom flag' })
    await flag.waitFor()
    assert.ok(
      await flag.evaluate((/** @type {HTMLImageElement} */ img) => img.complete && img.naturalWidth > 0),
      'the flag image loaded',
    )
    await page.getByRole('option', { name: 'United Kingdom' }).click()
    await page.getByPlaceholder('Password', { exact: true }).fill(account.password)
    await page.getByPlaceholder('Confirm password').fill(account.password)
    await page.getByRole('button', { name: 'Register' }).click()
    await onPath('/dashboard')
    await accountButton().waitFor()
  })

  await check('sign-out revokes the session on the server and returns to the welcome page', async () => {
    const tokens = await storedTokens()
    assert.ok(tokens.accessToken && tokens.refreshToken, 'tokens were stored at sign-up')
    secrets.push(tokens.accessToken, tokens.refreshToken)
    const before = await fetch(`${server.url}/self`, { headers: { Authorization: `Bearer ${tokens.accessToken}` } })
    assert.equal(before.status, 200)
    await signOut()
    await onPath('/')
    await page.getByText('Signed out successfully').waitFor()
    const after = await fetch(`${server.url}/self`, { headers: { Authorization: `Bearer ${tokens.accessToken}` } })
    assert.equal(after.status, 401, 'the access token no longer works')
    const refresh = await server.api('POST', '/login/refresh', { refreshToken: tokens.refreshToken })
    assert.equal(refresh.status, 401, 'the refresh token no longer works')
    const left = await page.evaluate(() => [...Object.keys(localStorage), ...Object.keys(sessionStorage)])
    // The tour's mark is the journey's own, kept through every wipe (tourOfferedScript).
    assert.deepEqual(
      left.filter((key) => (key.startsWith('qv-') && key !== 'qv-onboarding-offered') || /token|^user$/i.test(key)),
      [],
    )
  })

  await check('a signed-out visit to an application page goes to the welcome page', async () => {
    await page.goto(`${site.url}/archive`)
    await onPath('/')
  })

  await check('log in with the new account: the page names the account it takes and welcomes back', async () => {
    await page.goto(`${site.url}/login`)
    await page.getByText('Log in with your Talvane account.').waitFor()
    await logIn(account.email, account.password)
    await onPath('/dashboard')
    await page.locator('[data-sonner-toast]').filter({ hasText: 'Welcome back!' }).waitFor()
    secrets.push(...Object.values(await storedTokens()))
  })

  await check('a signed-in visit to the sign-in page goes to the dashboard', async () => {
    await page.goto(`${site.url}/login`)
    await onPath('/dashboard')
    await signOut()
    await onPath('/')
  })

  await check('a wrong password says so and stays on the sign-in page', async () => {
    await logIn(account.email, 'Wrong-password1')
    await alertText('Invalid email or password. Please try again.').waitFor()
    assert.equal(new URL(page.url()).pathname, '/login')
  })

  await check('a magic link is requested from the sign-in page and arrives in the outbox', async () => {
    await page.goto(`${site.url}/login`)
    await page.getByPlaceholder('Email').fill(account.email)
    await page.getByRole('button', { name: 'Login with email' }).click()
    await page.waitForURL((url) => url.pathname === '/magic-link' && url.searchParams.get('email') === account.email)
    assert.equal(await page.getByPlaceholder('Email').inputValue(), account.email)
    await page.getByRole('button', { name: 'Send magic link' }).click()
    await page.getByRole('heading', { name: 'Check your inbox' }).waitFor()
    const link = await latestLink(server, account.email)
    assert.match(link ?? '', /^talvane:\/\/auth\/magic\?token=.+/)
    const key = new URL(link).searchParams.get('token')
    secrets.push(key)
    // A browser cannot open talvane:// links: the desktop journey follows one; here the key is proven live.
    const signIn = await server.api('POST', '/auth/login-with-magic-link', { magic_link_key: key })
    assert.equal(signIn.status, 200)
  })

  await check('a failing server at sign-in is reported as a server failure', async () => {
    await server.api('POST', '/__test/faults', { path: '/auth/login', status: 503 })
    await logIn(account.email, account.password)
    await alertText('The server could not sign you in right now. Please try again later.').waitFor()
    assert.equal(await alertText('Invalid email or password').count(), 0)
  })

  await check('an unreachable server at sign-in is reported as unreachable', async () => {
    await server.stop()
    await logIn(account.email, account.password)
    await alertText('Could not reach the server. Check your connection and try again.').waitFor()
    assert.equal(await alertText('Invalid email or password').count(), 0)
  })

  await check('no token or sign-in key reached the console', async () => {
    const leaks = consoleLines.filter((line) => secrets.some((secret) => secret && line.includes(secret)))
    assert.deepEqual(leaks, [])
  })

  await check('the pages asked nothing of other hosts', async () => {
    assert.deepEqual(foreignRequests, [])
  })

  await check('no uncaught page errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
}
finish()
