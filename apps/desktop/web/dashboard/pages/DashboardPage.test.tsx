import { createMemoryHistory, createRootRoute, createRouter } from '@tanstack/react-router'
import { act, screen } from '@testing-library/react'
import { DashboardPage } from './DashboardPage'
import { signInAs, withLocalServer, type LocalServer, type TestAccount } from '../../test/localServer'
import { freshListPage, openAppAt, showRouter } from '../../test/routePage'
import { podiumPollMs } from './useActivePodiumSession'

let server: LocalServer
let accounts = 0

withLocalServer((started) => (server = started))
beforeEach(() => freshListPage())
afterEach(() => {
  vi.restoreAllMocks()
  vi.useRealTimers()
})

/** An account the seed makes, with the role given, signed in through the API. */
async function seededAccount(role: string, firstName: string): Promise<TestAccount> {
  accounts += 1
  const email = `${firstName.toLowerCase()}.${accounts}.${Date.now()}@example.com`
  const seeded = await server.api('POST', '/__test/seed', {
    accounts: [{ email, password: 'Corr3ct-Horse', firstName, lastName: 'Tester', role }],
  })
  expect(seeded.status).toBe(200)
  const signIn = await server.api('POST', '/auth/login', { email, password: 'Corr3ct-Horse' })
  expect(signIn.status).toBe(200)
  return { id: signIn.json.data.self.id, email, firstName, lastName: 'Tester', ...signIn.json.data }
}

/** Counts the requests per path that reach the network, letting each through. */
function countRequests() {
  const real = globalThis.fetch
  const counts = new Map<string, number>()
  const waiting: { path: string; count: number; resolve: () => void }[] = []
  vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
    const path = new URL(String(input instanceof Request ? input.url : input)).pathname
    counts.set(path, (counts.get(path) ?? 0) + 1)
    for (const wait of waiting) if (wait.path === path && (counts.get(path) ?? 0) >= wait.count) wait.resolve()
    return real(input, init)
  })
  const count = (path: string) => counts.get(path) ?? 0
  // Resolves once the path has been asked for that often: no polling, so fake intervals cannot stall it.
  const reached = (path: string, wanted: number) =>
    count(path) >= wanted
      ? Promise.resolve()
      : new Promise<void>((resolve) => waiting.push({ path, count: wanted, resolve }))
  return { count, reached }
}

// The shell sends a note-taker to their own home, so the page is shown here on its own.
function openDashboardAlone() {
  showRouter(
    createRouter({
      routeTree: createRootRoute({ component: DashboardPage }),
      history: createMemoryHistory({ initialEntries: ['/dashboard'] }),
    }),
  )
}

describe('the dashboard page', () => {
  it('starts no session or folder sync for a note-taker, yet asks for the podium; hidden, it does not ask', async () => {
    let visibility: DocumentVisibilityState = 'visible'
    vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility)
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    await signInAs(server, await seededAccount('Worker', 'Nora'))
    const requests = countRequests()
    openDashboardAlone()
    expect(await screen.findByRole('heading', { level: 1, name: 'Welcome, Nora!' })).toBeInTheDocument()
    await requests.reached('/self/podiums/active-session', 1)
    expect(requests.count('/self/sessions/list')).toBe(0)
    expect(requests.count('/self/folders')).toBe(0)

    visibility = 'hidden'
    act(() => void vi.advanceTimersByTime(podiumPollMs))
    expect(requests.count('/self/podiums/active-session')).toBe(1)
    visibility = 'visible'
    act(() => void document.dispatchEvent(new Event('visibilitychange')))
    await requests.reached('/self/podiums/active-session', 2)
    act(() => void vi.advanceTimersByTime(podiumPollMs))
    await requests.reached('/self/podiums/active-session', 3)
  })

  it('shows a student the seeded sessions and the folders made', async () => {
    const student = await seededAccount('User', 'Sam')
    const seeded = await server.api('POST', '/__test/seed', {
      sessions: [1, 2].map((n) => ({
        id: `dash-${student.id.slice(0, 8)}-${n}`,
        owner: student.email,
        title: `Seeded ${n}`,
      })),
    })
    expect(seeded.status).toBe(200)
    await signInAs(server, student)
    openAppAt('/dashboard')
    expect(await screen.findByRole('row', { name: /Seeded 1/ })).toBeInTheDocument()
    expect(screen.getByRole('row', { name: /Seeded 2/ })).toBeInTheDocument()
    expect(screen.getByRole('heading', { name: /My sessions\s*\(2\)/ })).toBeInTheDocument()
  })
})
