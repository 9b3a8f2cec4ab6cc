import { renderHook, waitFor } from '@testing-library/react'
import { startCollabServer, type StartedCollabServer } from '../../e2e/lib/collab-server.mjs'
import { callAs, createAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { captionRoomName } from './roomLayout'
import { useCaptionRoom } from './useCaptionRoom'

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

let bookings = 0

async function liveBooking() {
  const captioner = await createAccount(server, 'Cara')
  bookings += 1
  const bookingId = `live-${bookings}`
  const seeded = await server.api('POST', '/__test/seed', {
    bookings: [{ id: bookingId, captioner: captioner.email, name: 'Genetics', openToGuests: true }],
  })
  expect(seeded.status).toBe(200)
  return { captioner, bookingId }
}

/** The room through the real collaboration server, with every refusal it answers. */
function openRoom(bookingId: string, token: () => Promise<string>, role: 'captioner' | 'guest') {
  const hook = renderHook(() => useCaptionRoom({ serverUrl: collab.url, sessionId: bookingId, role, token }))
  const provider = () => hook.result.current.connection?.provider
  const refusals: string[] = []
  provider()?.on('authenticationFailed', ({ reason }: { reason: string }) => refusals.push(reason))
  const socketStatus = () => provider()?.configuration.websocketProvider.status
  return { hook, refusals, socketStatus }
}

describe('a caption room connection', () => {
  it('turns disconnected when the server refuses its token, though its socket stays open', async () => {
    const { captioner, bookingId } = await liveBooking()
    const first = (await server.api('POST', `/sessions/${bookingId}/guest-token`, { name: 'Dana' })).json.data
    // A fresh token at every connection, as the guest page asks; none once the booking takes no guests.
    const guestToken = async () => {
      const { guestId, guestKey } = first
      const answer = await server.api('POST', `/sessions/${bookingId}/guest-token`, { name: 'Dana', guestId, guestKey })
      return answer.status === 200 ? (answer.json.data.room.token as string) : ''
    }
    const room = openRoom(bookingId, guestToken, 'guest')
    await waitFor(() => expect(room.hook.result.current.isConnected).toBe(true))

    // Submitting the session ends the guests' access: the server closes the socket, and the
    // reconnect's token is refused.
    const submitted = await callAs(server, captioner, 'POST', '/self/sessions', {
      title: 'Genetics',
      localSessionId: bookingId,
    })
    expect(submitted.status).toBe(201)
    await waitFor(() => expect(room.refusals.length).toBeGreaterThan(0))
    await waitFor(() => expect(room.socketStatus()).toBe('connected'))
    expect(room.hook.result.current.isConnected).toBe(false)
    room.hook.unmount()
  })

  it('stays disconnected when its first token is for another document', async () => {
    const { bookingId } = await liveBooking()
    const other = await liveBooking()
    const elsewhere = await callAs(server, other.captioner, 'POST', '/self/documents/token', {
      documentName: captionRoomName(other.bookingId),
    })
    const room = openRoom(bookingId, async () => elsewhere.json.data.token as string, 'captioner')
    await waitFor(() => expect(room.refusals).toContain('wrong-document'))
    expect(room.socketStatus()).toBe('connected')
    expect(room.hook.result.current.isConnected).toBe(false)
    room.hook.unmount()
  })
})
