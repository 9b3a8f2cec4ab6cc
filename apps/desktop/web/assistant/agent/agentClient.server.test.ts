// The agent client against the real local server's study agent: a conversation held by typing
// opens no microphone and sends no audio until it is unmuted; a refused start rejects; a refused
// or failed question is told without ending the conversation.
import { afterEach, beforeAll, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest'
import { setLogThreshold } from '../../core/logger'
import { callAs, createAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { agentQuestionMaxLength, Conversation } from './agentClient'

let server: LocalServer
// Eight conversations at once, so that a ninth is over the limit.
const conversationLimit = 8
withLocalServer((started) => (server = started), {
  allowedOrigins: [window.location.origin],
  extraArgs: ['--agent-conversations', String(conversationLimit)],
})

const getUserMedia = vi.fn(async (): Promise<MediaStream> => {
  throw new Error('no microphone in this test')
})
let sent: string[] = []

beforeAll(() => setLogThreshold('silent'))
beforeEach(() => {
  getUserMedia.mockClear()
  sent = []
  Object.defineProperty(navigator, 'mediaDevices', { configurable: true, value: { getUserMedia } })
  const send = WebSocket.prototype.send
  vi.spyOn(WebSocket.prototype, 'send').mockImplementation(function (this: WebSocket, data) {
    if (typeof data === 'string') sent.push((JSON.parse(data) as { type: string }).type)
    send.call(this, data)
  })
})
afterEach(() => vi.restoreAllMocks())

async function conversationToken(title = 'Osmosis'): Promise<string> {
  const account = await createAccount(server, 'Typist')
  const session = await callAs(server, account, 'POST', '/self/sessions', { title })
  expect(session.status).toBe(201)
  const agent = await callAs(server, account, 'GET', `/self/agents/${session.json.data.id}`)
  expect(agent.status).toBe(200)
  return agent.json.data.token as string
}

describe('the agent client on the local server', () => {
  it('holds a typed conversation without the microphone, and opens it once unmuted', async () => {
    const answers: string[] = []
    const modes: string[] = []
    let connected = false
    const conversation = await Conversation.startSession({
      conversationToken: await conversationToken(),
      onConnect: () => (connected = true),
      onMessage: ({ source, message }) => source === 'ai' && answers.push(message),
      onModeChange: ({ mode }) => modes.push(mode),
    })
    await vi.waitFor(() => expect(connected).toBe(true), { timeout: 30_000 })
    // What a start for typing does once its start timer fires.
    conversation.setMicMuted(true)
    conversation.sendUserMessage('What about the budget?')
    // Answered and spoken: the whole exchange has gone by.
    await vi.waitFor(() => expect(modes.includes('speaking') && modes.at(-1) === 'listening').toBe(true), {
      timeout: 60_000,
    })
    expect(answers[0]).toMatch(/no transcript/)
    expect(getUserMedia).not.toHaveBeenCalled()
    expect(sent).toEqual(['user_message'])
    expect(conversation.getInputByteFrequencyData()).toBeUndefined()

    // Switching to voice asks for the microphone, with the chosen device's constraints.
    conversation.setMicMuted(false)
    await vi.waitFor(() => expect(getUserMedia).toHaveBeenCalledTimes(1))
    expect(getUserMedia).toHaveBeenCalledWith({ audio: expect.objectContaining({ channelCount: 1 }) })
    await conversation.endSession()
  })

  it.each([
    [
      'a token already used',
      async () => {
        const token = await conversationToken()
        await (await Conversation.startSession({ conversationToken: token })).endSession()
        return token
      },
    ],
    [
      'a conversation over the limit',
      async () => {
        const running = await Promise.all(
          Array.from({ length: conversationLimit }, async () =>
            Conversation.startSession({ conversationToken: await conversationToken() }),
          ),
        )
        onTestFinished(async () => {
          await Promise.all(running.map((conversation) => conversation.endSession()))
        })
        return conversationToken()
      },
    ],
    ['an agent that cannot start', () => conversationToken('Test: the agent cannot start')],
  ])('rejects the start for %s, and tells nothing through the callbacks', async (_case, token) => {
    const told = vi.fn()
    const start = Conversation.startSession({
      conversationToken: await token(),
      onConnect: told,
      onError: told,
      onDisconnect: told,
    })
    await expect(start).rejects.toThrow(/study agent/)
    expect(told).not.toHaveBeenCalled()
  })

  it('tells a question too long, too many waiting or not answered, and goes on answering', async () => {
    const errors: { message: string; code: string | number; closed: boolean }[] = []
    const answers: string[] = []
    let disconnected = false
    const conversation = await Conversation.startSession({
      conversationToken: await conversationToken(),
      onMessage: ({ source, message }) => source === 'ai' && answers.push(message),
      onError: (message, context) => context && errors.push({ message, ...context }),
      onDisconnect: () => (disconnected = true),
    })
    conversation.setVolume({ volume: 0 })

    conversation.sendUserMessage('a'.repeat(agentQuestionMaxLength + 1))
    await vi.waitFor(() => expect(errors.map((error) => error.code)).toEqual(['message_too_long']))

    conversation.sendUserMessage('Test: the agent cannot answer')
    await vi.waitFor(() => expect(errors.at(-1)).toMatchObject({ code: 'server_error', closed: false }))
    expect(errors.at(-1)?.message).toBe('The study agent could not answer that.')

    // The first question holds the agent until the ones behind it fill its queue; one more is refused.
    conversation.sendUserMessage('Test: the agent is slow to answer')
    for (let i = 0; i < 9; i += 1) conversation.sendUserMessage('What about the budget?')
    await vi.waitFor(() => expect(errors.at(-1)).toMatchObject({ code: 'busy', closed: false }), { timeout: 30_000 })
    expect(errors.every((error) => !error.closed)).toBe(true)
    await vi.waitFor(() => expect(answers.length).toBeGreaterThan(0), { timeout: 60_000 })
    expect(disconnected).toBe(false)
    await conversation.endSession()
  })
})
