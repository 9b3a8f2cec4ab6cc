// Podiums for a test: an organisation with instructors, a student and podiums seeded on the
// local server, and the server's podium calls as one of its people makes them.
import assert from 'node:assert/strict'
import { apiSignIn, callWithToken } from './accounts.mjs'
import { waitUntil } from './desktop-host.mjs'

export const podiumPassword = 'Corr3ct-Horse'

export const roomOne = { id: '5d0f7a3e-2c1b-4e8a-9f62-1a7b3c9d0101', name: 'Room 101' }
export const labB = { id: '9b4c2e71-6a3d-4f05-8c1e-7d2a5b6c0b0b', name: 'Lab B' }

const person = (email, firstName, userType) => ({ email, firstName, lastName: 'Lecturer', userType })

export const podiumPeople = {
  ann: person('ann.lecturer@example.com', 'Ann', 'instructor'),
  ben: person('ben.lecturer@example.com', 'Ben', 'instructor'),
  stu: person('stu.student@example.com', 'Stu', 'student'),
}

// Two cameras and two microphones, the first of each active; `extra` overrides any field.
const podiumEntry = (organisation, { id, name, ...extra }) => ({
  id,
  organisation,
  name,
  hardwareId: `hw-${id}`,
  isOnline: true,
  cameraPermission: 'authorized',
  microphonePermission: 'authorized',
  cameras: [
    { id: `${id}-front`, name: 'Front camera', isActive: true },
    { id: `${id}-wide`, name: 'Wide camera' },
  ],
  microphones: [
    { id: `${id}-lectern`, name: 'Lectern microphone', isActive: true },
    { id: `${id}-ceiling`, name: 'Ceiling microphone' },
  ],
  ...extra,
})

/**
 * Seeds an organisation with its people (each with the podium password) and its podiums:
 * by default Podium College with Ann and Ben (instructors), Stu (a student), Room 101 and Lab B.
 */
export async function seedPodiums(
  server,
  { organisation = 'Podium College', people = Object.values(podiumPeople), podiums = [roomOne, labB] } = {},
) {
  const answer = await server.api('POST', '/__test/seed', {
    organisations: [{ name: organisation }],
    accounts: people.map((who) => ({ ...who, password: podiumPassword, location: 'GB', organisation })),
    podiums: podiums.map((entry) => podiumEntry(organisation, entry)),
  })
  assert.equal(answer.status, 200, JSON.stringify(answer.json))
}

/** The podium calls as one person: `call(method, path, body)` answers { status, json }. */
export async function podiumCaller(server, who) {
  const { token, id } = await apiSignIn(server, who.email, podiumPassword)
  return { id, token, call: (method, path, body) => callWithToken(server, token, method, path, body) }
}

/** Takes a podium out of reach or back, through the test controls. */
export async function setPodiumOnline(server, podiumId, online) {
  const answer = await server.api('PUT', `/__test/podiums/${podiumId}/online`, { online })
  assert.equal(answer.status, 200, JSON.stringify(answer.json))
}

/**
 * Waits until a podium recording is a session of the caller with its podium upload; resolves
 * to the session's detail. The podium saves on a thread of its own after the recording ends.
 */
export async function waitForPodiumSession(caller, sessionId, timeoutMs = 120_000) {
  return waitUntil(
    `the podium session ${sessionId}`,
    async () => {
      const answer = await caller.call('GET', `/self/sessions/${sessionId}`)
      const uploads = answer.json?.data?.uploads ?? []
      return answer.status === 200 && uploads[0]?.uploadSource === 'podium' ? answer.json.data : null
    },
    timeoutMs,
  )
}
