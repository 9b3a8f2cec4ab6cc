import { createMemoryHistory, RouterProvider } from '@tanstack/react-router'
import { render, waitFor } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { TooltipProvider } from '../../ui'
import { installLayoutStubs } from '../../test/render'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import { createAppRouter } from './routeTree'

const instructor = sampleUser as User
const student = { ...sampleUser, meta: { ...sampleUser.meta, orrisfieldAdmin: null } } as User
const noteTaker = { ...student, role: 'Worker' } as User

beforeEach(() => {
  installLayoutStubs()
  vi.spyOn(console, 'warn').mockImplementation(() => {})
})

afterEach(() => {
  vi.restoreAllMocks()
  vi.useRealTimers()
})

function signedIn(user: User | null) {
  useAuthStore.setState({
    user,
    accessToken: user ? 'token' : null,
    isAuthenticated: user !== null,
    isInitialising: false,
  })
}

async function land(path: string) {
  const router = createAppRouter({ history: createMemoryHistory({ initialEntries: [path] }) })
  render(
    <TooltipProvider>
      <RouterProvider router={router} />
    </TooltipProvider>,
  )
  await waitFor(() => expect(router.state.status).toBe('idle'))
  return router
}

describe('route guards', () => {
  it.each([
    [null, '/', '/'],
    [null, '/login', '/login'],
    [null, '/archive', '/'],
    [null, '/dashboard', '/'],
    [null, '/popout/s1/notes', '/'],
    [null, '/instructorpodium', '/'],
    [null, '/join/s1', '/join/s1'],
    [student, '/login', '/dashboard'],
    [student, '/', '/dashboard'],
    [student, '/magic-link', '/dashboard'],
    [student, '/archive', '/archive'],
    [student, '/instructorpodium', '/dashboard'],
    [instructor, '/instructorpodium', '/instructorpodium'],
    // The guards send note-takers to the dashboard; the layout then takes them to their own page.
    [noteTaker, '/login', '/notetaker-dashboard'],
    [noteTaker, '/notetaker-dashboard', '/notetaker-dashboard'],
    [noteTaker, '/instructorpodium', '/notetaker-dashboard'],
    [student, '/popout/s1/notes', '/popout/s1/notes'],
    [student, '/join/s1', '/join/s1'],
  ])('%#: %s opening %s lands on %s', async (user, path, landing) => {
    signedIn(user)
    const router = await land(path)
    await waitFor(() => expect(router.state.location.pathname).toBe(landing))
  })

  it('the podium guard waits for start-up and gives up signed out after ten seconds', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true })
    useAuthStore.setState({ user: null, isAuthenticated: false, isInitialising: true })
    const router = createAppRouter({ history: createMemoryHistory({ initialEntries: ['/instructorpodium'] }) })
    const loading = router.load()
    await vi.advanceTimersByTimeAsync(10_000)
    await loading
    expect(router.state.location.pathname).toBe('/')
  })
})

describe('search parameters', () => {
  it.each([
    ['/magic-link?email=ada%40example.com', { email: 'ada@example.com' }],
    ['/magic-link?email=123', { email: undefined }],
    ['/magic-link?email=true', { email: undefined }],
    ['/magic-link?other=x', { email: undefined }],
    ['/record?recover=r1&folderId=f1&x=2', { recover: 'r1', folderId: 'f1' }],
    ['/record?recover=7', { recover: undefined, folderId: undefined }],
    ['/instructorpodium?sharedfolder=f&resume=1', { sharedfolder: 'f', resume: undefined }],
  ])('%s gives the page %j', async (path, expected) => {
    signedIn(path.startsWith('/magic-link') ? null : instructor)
    const router = await land(path)
    const search = (router.state.matches.at(-1)?.search ?? {}) as Record<string, unknown>
    expect(Object.fromEntries(Object.keys(expected).map((name) => [name, search[name]]))).toEqual(expected)
  })

  it('keeps ids that look like numbers as texts in the path', async () => {
    signedIn(student)
    const router = await land('/session/12345')
    expect(router.state.matches.at(-1)?.params).toEqual({ sessionId: '12345' })
  })
})
