// Accounts in a journey: signed in on the server for direct calls, and through the pages.
import assert from 'node:assert/strict'

/** Signs in over the API; returns the account's { token, id }. */
export async function apiSignIn(server, email, password) {
  const answer = await server.api('POST', '/auth/login', { email, password })
  assert.equal(answer.status, 200, JSON.stringify(answer.json))
  return { token: answer.json.data.accessToken, id: answer.json.data.self.id }
}

/** A call to the server as the holder of the token; returns { status, json }. */
export async function callWithToken(server, token, method, path, body) {
  const response = await fetch(server.url + path, {
    method,
    headers: {
      Authorization: `Bearer ${token}`,
      ...(body === undefined ? {} : { 'Content-Type': 'application/json' }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  return { status: response.status, json: await response.json().catch(() => null) }
}

/** Signs in on the login page and waits for the account's home: the dashboard unless told another. */
export async function logInOnPage(page, siteUrl, email, password, home = '/dashboard') {
  await page.goto(`${siteUrl}/login`)
  await page.getByPlaceholder('Email').fill(email)
  await page.getByPlaceholder('Password').fill(password)
  await page.getByRole('button', { name: 'Log in' }).click()
  await page.waitForURL((url) => url.pathname === home)
}

/** Signs out from the account menu and waits for the welcome page. */
export async function signOutOnPage(page) {
  await page.getByRole('button', { name: /^Account - / }).click()
  await page.getByRole('menuitem', { name: 'Sign out' }).click()
  await page.waitForURL((url) => url.pathname === '/')
}

/** Puts the accounts into one new organisation, each with its user type. */
export async function seedOrganisation(server, members) {
  const answer = await server.api('POST', '/__test/organisations', {
    name: 'Test College',
    members: members.map(([person, userType]) => ({ email: person.email, userType })),
  })
  assert.equal(answer.status, 201, JSON.stringify(answer.json))
}
