// The study assistant in Debian's Chromium when the local server's study agent refuses: a start
// refused for a used token, for a conversation over the server's limit, or by an agent that
// cannot start, says "Failed to connect…"; a pasted question longer than the agent takes is held
// to its limit with a notice; a question the agent refuses as too long, one it has no room to
// queue, and one it fails to answer each show the agent's own line, and the thinking dots go.
import assert from 'node:assert/strict'
import { apiSignIn, callWithToken, logInOnPage } from './lib/accounts.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'

// The server's limit on conversations at once, so that the ninth is refused.
const conversationLimit = 8
const { check, finish } = createChecks('assistant-failures')
const { server, site, page, pageErrors, stop } = await startBrowserJourney(
  'assistant-failures',
  { permissions: ['clipboard-read', 'clipboard-write'] },
  { serverArgs: ['--agent-conversations', String(conversationLimit)] },
)

const password = 'Corr3ct-Horse'
const person = (index) => ({
  email: `asker${index}@example.com`,
  password,
  firstName: `Asker${index}`,
  lastName: 'Student',
})
// The page's user, and others whose conversations fill the server.
const people = Array.from({ length: conversationLimit + 1 }, (_, index) => person(index))
const seeded = await server.api('POST', '/__test/seed', { accounts: people })
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
const callers = await Promise.all(
  people.map(async (who) => {
    const { token } = await apiSignIn(server, who.email, who.password)
    return (method, path, body) => callWithToken(server, token, method, path, body)
  }),
)
const asUser = callers[0]
const newSession = async (call, title) => {
  const answer = await call('POST', '/self/sessions', { title })
  assert.equal(answer.status, 201, JSON.stringify(answer.json))
  return answer.json.data.id
}
const agentToken = async (call, sessionId) => {
  const answer = await call('GET', `/self/agents/${sessionId}`)
  assert.equal(answer.status, 200, JSON.stringify(answer.json))
  return answer.json.data.token
}
const conversationUrl = (token) => {
  const url = new URL('/v1/agent/conversation', server.url.replace(/^http/, 'ws'))
  url.searchParams.set('token', token)
  return url.href
}

const panel = () => page.getByTestId('study-assistant-panel')
const errorLine = () => panel().getByRole('alert')
const thinking = () => panel().getByRole('status', { name: 'Thinking' })
const box = () => panel().getByRole('textbox', { name: 'Get quick answers from your study content…' })
const failedToConnect = 'Failed to connect to the study assistant. Please try again.'

/** Opens the session's page with its assistant panel at its start screen. */
async function openAssistant(sessionId) {
  await page.goto(`${site.url}/session/${sessionId}`)
  await page.getByRole('button', { name: 'Study Assistant' }).first().click()
  await panel().getByRole('button', { name: 'Start text-only conversation' }).waitFor()
}
async function startTyping() {
  const start = panel().getByRole('button', { name: 'Start text-only conversation' })
  await waitUntil('the start enabled', () => start.isEnabled(), 30_000)
  await start.click()
}
/** Asks by the text box, its value set as typing would, and sends it with Enter. */
async function ask(text) {
  await box().evaluate((input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value)
    input.dispatchEvent(new Event('input', { bubbles: true }))
  }, text)
  await box().press('Enter')
}
/** Starts a typed conversation, again while the server still counts conversations just ended. */
async function startedConversation() {
  await waitUntil(
    'a conversation started',
    async () => {
      if (
        await box()
          .isEnabled()
          .catch(() => false)
      )
        return true
      const restart = panel().getByRole('button', { name: 'Restart' })
      if (await restart.isVisible().catch(() => false)) await restart.click()
      const start = panel().getByRole('button', { name: 'Start text-only conversation' })
      if (await start.isEnabled().catch(() => false)) await start.click()
      return false
    },
    60_000,
  )
}
async function saysWithoutDots(line) {
  await errorLine().filter({ hasText: line }).waitFor({ timeout: 60_000 })
  await thinking().waitFor({ state: 'detached', timeout: 30_000 })
  assert.equal(await box().isEnabled(), true, 'the conversation goes on')
}

try {
  const sessionId = await newSession(asUser, 'Osmosis')

  await check('signed in, the session page offers the assistant', async () => {
    await logInOnPage(page, site.url, people[0].email, password)
    await openAssistant(sessionId)
  })

  await check('a start with a token already used says it failed to connect', async () => {
    const used = await agentToken(asUser, sessionId)
    // Used once by a conversation of the page's own origin, then handed to the panel.
    await page.evaluate(
      (url) =>
        new Promise((resolve, reject) => {
          const socket = new WebSocket(url)
          socket.onmessage = (event) => {
            if (JSON.parse(event.data).type !== 'conversation_started') return
            socket.close(1000)
            resolve()
          }
          socket.onclose = (event) => reject(new Error(`closed first (${event.code})`))
        }),
      conversationUrl(used),
    )
    await page.route(`**/self/agents/${sessionId}`, async (route) => {
      const response = await route.fetch()
      const answer = await response.json()
      answer.data.token = used
      await route.fulfill({ response, json: answer })
    })
    await startTyping()
    await errorLine().filter({ hasText: failedToConnect }).waitFor({ timeout: 30_000 })
    await page.unroute(`**/self/agents/${sessionId}`)
  })

  await check('the ninth conversation over the limit says it failed to connect', async () => {
    const tokens = await Promise.all(
      callers.slice(1).map(async (call) => agentToken(call, await newSession(call, 'Filling the agent'))),
    )
    // Eight conversations held open in another tab of the app while the panel tries a ninth.
    const holder = await page.context().newPage()
    await holder.goto(site.url)
    await holder.evaluate(
      (urls) =>
        Promise.all(
          urls.map(
            (url) =>
              new Promise((resolve, reject) => {
                const socket = new WebSocket(url)
                ;(window.heldConversations ??= []).push(socket)
                socket.onmessage = (event) => {
                  if (JSON.parse(event.data).type === 'conversation_started') resolve()
                }
                socket.onclose = (event) => reject(new Error(`closed first (${event.code})`))
              }),
          ),
        ),
      tokens.map(conversationUrl),
    )
    await openAssistant(sessionId)
    await startTyping()
    await errorLine().filter({ hasText: failedToConnect }).waitFor({ timeout: 30_000 })
    await holder.close()
  })

  await check('an agent that cannot start says it failed to connect', async () => {
    await openAssistant(await newSession(asUser, 'Test: the agent cannot start'))
    await startTyping()
    await errorLine().filter({ hasText: failedToConnect }).waitFor({ timeout: 30_000 })
  })

  await check('a pasted question longer than the agent takes is held to its limit, and the box says so', async () => {
    await openAssistant(sessionId)
    await startedConversation()
    await page.evaluate((text) => navigator.clipboard.writeText(text), 'a'.repeat(3000))
    await box().focus()
    await page.keyboard.press('Control+V')
    assert.equal((await box().inputValue()).length, 2000)
    await panel()
      .getByTestId('question-limit')
      .filter({ hasText: 'Questions can be at most 2,000 characters.' })
      .waitFor()
  })

  await check('a question too long for the agent shows its line, and the dots go', async () => {
    await ask('b'.repeat(2001))
    await saysWithoutDots('A user message can be at most 2,000 characters.')
  })

  await check('a question the agent fails to answer shows its line, and the dots go', async () => {
    await ask('Test: the agent cannot answer')
    await saysWithoutDots('The study agent could not answer that.')
  })

  await check('a question the agent has no room to queue shows its line, and the dots go', async () => {
    // The first question holds the agent until the ones behind it fill its queue; one more is refused.
    await box().evaluate(async (input) => {
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set
      const questions = ['Test: the agent is slow to answer', ...Array.from({ length: 9 }, (_, n) => `Why ${n}?`)]
      for (const question of questions) {
        setValue.call(input, question)
        input.dispatchEvent(new Event('input', { bubbles: true }))
        // React renders what an input event changed in a microtask queued before this one.
        await Promise.resolve()
        input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))
        await Promise.resolve()
      }
    })
    await errorLine().filter({ hasText: 'Too many questions are waiting; ask again in a moment.' }).waitFor()
    // The questions let in are answered; the line stays until the next question, and no dots stay.
    await panel().locator('[data-role="agent"]').first().waitFor({ timeout: 60_000 })
    await thinking().waitFor({ state: 'detached', timeout: 60_000 })
  })

  await check('no page errors', async () => assert.deepEqual(pageErrors, []))
} finally {
  await stop()
  finish()
}
