// The agent client against the real local server's study agent: a conversation held by typing
// opens no microphone and sends no audio until it is unmuted.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { setLogThreshold } from '../../core/logger'
import { callAs, createAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { Conversation } from './agentClient'

let server: LocalServer
withLocalServer((started) => (server = started), { allowedOrigins: [window.location.origin] })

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

async function conversationToken(): Promise<string> {
  const account = await createAccount(server, 'Typist')
  const session = await callAs(server, account, 'POST', '/self/sessions', { title: 'Osmosis' })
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
})
