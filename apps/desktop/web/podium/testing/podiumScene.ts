// An organisation of its own on the real local server for one test: two instructors, a
// student and three podiums (one of them without camera access), each person signed in.
import { podiumPassword, seedPodiums, type SeededPerson } from '../../e2e/lib/podiums.mjs'
import type { LocalServer, TestAccount } from '../../test/localServer'

let scenes = 0

async function signIn(server: LocalServer, person: SeededPerson): Promise<TestAccount> {
  const answer = await server.api('POST', '/auth/login', { email: person.email, password: podiumPassword })
  if (answer.status !== 200) throw new Error(`sign-in failed: ${JSON.stringify(answer.json)}`)
  const data = answer.json.data
  return {
    id: data.self.id,
    email: person.email,
    firstName: person.firstName,
    lastName: person.lastName,
    accessToken: data.accessToken,
    accessTokenExpiresAt: data.accessTokenExpiresAt,
    refreshToken: data.refreshToken,
    refreshTokenExpiresAt: data.refreshTokenExpiresAt,
  }
}

export async function podiumScene(server: LocalServer) {
  scenes += 1
  const tag = `${scenes}.${Date.now()}`
  const person = (firstName: string, userType: SeededPerson['userType']): SeededPerson => ({
    email: `${firstName.toLowerCase()}.${tag}@example.com`,
    firstName,
    lastName: 'Lecturer',
    userType,
  })
  const people = { ann: person('Ann', 'instructor'), ben: person('Ben', 'instructor'), stu: person('Stu', 'student') }
  const podiums = {
    roomOne: { id: crypto.randomUUID(), name: 'Room 101' },
    labB: { id: crypto.randomUUID(), name: 'Lab B' },
    store: { id: crypto.randomUUID(), name: 'Store room', cameraPermission: 'denied' },
  }
  await seedPodiums(server, {
    organisation: `Podium College ${tag}`,
    people: Object.values(people),
    podiums: Object.values(podiums),
  })
  return {
    ...podiums,
    ann: await signIn(server, people.ann),
    ben: await signIn(server, people.ben),
    stu: await signIn(server, people.stu),
  }
}
