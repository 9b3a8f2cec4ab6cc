import { HocuspocusProvider } from '@hocuspocus/provider'
import { screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import * as Y from 'yjs'
import { startCollabServer, type StartedCollabServer } from '../../e2e/lib/collab-server.mjs'
import { renderWithProviders } from '../../test/render'
import { callAs, createAccount, signInAs, withLocalServer, type LocalServer } from '../../test/localServer'
import { TooltipProvider } from '../../ui'
import { chatArray, newChatMessage, type CaptionRole } from '../room/roomLayout'
import { CaptionReviewView, type CaptionReviewViewProps } from './CaptionReviewView'

let server: LocalServer
let collab: StartedCollabServer
// The collaboration server takes sockets from the pages the local server allows: here, this one's.
withLocalServer((started) => (server = started), { allowedOrigins: [window.location.origin] })
beforeAll(async () => {
  collab = await startCollabServer(server.dataDir)
})
afterAll(async () => {
  await collab?.stop()
})
afterEach(() => {
  vi.unstubAllGlobals()
})

/** Writes one message into a chat document as its writer, through the collaboration server. */
async function say(
  documentName: string,
  token: string,
  guestId: string,
  sender: { id: string; role: CaptionRole; name: string },
  text: string,
) {
  const document = new Y.Doc()
  let synced = false
  const provider = new HocuspocusProvider({
    url: collab.url,
    name: documentName,
    document,
    token,
    onSynced: () => (synced = true),
  })
  try {
    await waitFor(() => expect(synced).toBe(true))
    chatArray(document, guestId).push([newChatMessage(sender, text)])
    await waitFor(() => expect(provider.unsyncedChanges).toBe(0))
  } finally {
    provider.destroy()
  }
}

describe('CaptionReviewView', () => {
  it("joins the room and its chats only once the session has loaded; the captioner's replies are its own", async () => {
    const captioner = await createAccount(server, 'Rory')
    await signInAs(server, captioner)
    const bookingId = `review-${Date.now()}`
    const seeded = await server.api('POST', '/__test/seed', {
      bookings: [{ id: bookingId, captioner: captioner.email, name: 'Review seminar', openToGuests: true }],
    })
    expect(seeded.status).toBe(200)
    const guest = (await server.api('POST', `/sessions/${bookingId}/guest-token`, { name: 'Dana' })).json.data
    const chatName = guest.chat.documentName
    await say(chatName, guest.chat.token, guest.guestId, { id: guest.guestId, role: 'guest', name: 'Dana' }, 'Louder?')
    const captionerToken = await callAs(server, captioner, 'POST', '/self/documents/token', { documentName: chatName })
    await say(
      chatName,
      captionerToken.json.data.token,
      guest.guestId,
      { id: captioner.id, role: 'captioner', name: 'Captioner' },
      'Of course',
    )

    // Every socket the views open, by the address each was given.
    const opened: string[] = []
    const Socket = globalThis.WebSocket
    vi.stubGlobal(
      'WebSocket',
      class extends Socket {
        constructor(url: string | URL, protocols?: string | string[]) {
          super(url, protocols)
          opened.push(String(url))
        }
      },
    )
    const props = (view: string, state: Partial<CaptionReviewViewProps>): CaptionReviewViewProps => ({
      title: 'Review seminar',
      createdAt: null,
      audioUrl: null,
      durationMs: null,
      collabServerUrl: `${collab.url}/?view=${view}`,
      sessionId: bookingId,
      ownId: captioner.id,
      loading: false,
      error: null,
      onBack: vi.fn(),
      ...state,
    })
    const views = (loaded: boolean) => (
      <>
        <CaptionReviewView {...props('loading', { loading: true })} />
        <CaptionReviewView {...props('failed', { error: 'Session not found.' })} />
        {loaded && <CaptionReviewView {...props('loaded', {})} />}
      </>
    )
    const { rerender } = renderWithProviders(views(false))
    expect(screen.getByText('Session not found.')).toBeInTheDocument()
    rerender(<TooltipProvider>{views(true)}</TooltipProvider>)

    // Sockets open in the order their views asked for them: once the loaded view has its room
    // and its guest's chat, any socket the other two had asked for would be open too.
    await waitFor(() => expect(opened.filter((url) => url.endsWith('view=loaded'))).toHaveLength(2))
    expect(opened.filter((url) => !url.endsWith('view=loaded'))).toEqual([])

    await userEvent.setup().click(screen.getByRole('button', { name: 'Show session chat' }))
    const senders = async () =>
      Object.fromEntries(
        [...document.querySelectorAll('[data-history-message]')].map((bubble) => [
          bubble.lastElementChild?.textContent,
          bubble.firstElementChild?.textContent?.split(' · ')[0],
        ]),
      )
    await waitFor(async () => expect(await senders()).toEqual({ 'Louder?': 'Dana', 'Of course': 'You' }))
  })
})
