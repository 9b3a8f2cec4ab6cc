import { createMemoryHistory, RouterProvider } from '@tanstack/react-router'
import { act, render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { TooltipProvider } from '../ui'
import { installLayoutStubs } from '../test/render'
import { useAuthStore } from '../core/auth/store/AuthStore'
import { installFakeHostBridge, type FakeHostBridge } from '../core/host/testing/fakeHostBridge'
import { setApiBaseUrl } from '../core/http'
import { setLogThreshold } from '../core/logger'
import type { User } from '../core/records'
import { sampleTokens, sampleUser } from '../core/records/testRecords'
import { createAppRouter } from '../app/routes/routeTree'
import { forgetHandledDeepLinks } from './useDeepLinkHandler'
import { newUrlEvent } from './hostDeepLinks'

const magicLink = 'talvane://auth/magic?token=magic-key-1'
let bridge: FakeHostBridge
let currentLinks: string[] | null
let logins: string[]
let loginStatus: number
let logLines: string[]

function installHost(label = 'main') {
  bridge = installFakeHostBridge(label)
  const invoke = bridge.invoke.bind(bridge)
  bridge.invoke = async (command, args) => {
    if (command === 'plugin:deep-link|get_current') {
      bridge.calls.push({ command, args })
      return currentLinks
    }
    return invoke(command, args)
  }
}

beforeEach(() => {
  localStorage.clear()
  // The dashboard's first-visit tour offer is a dialog of its own; these users have had it.
  localStorage.setItem('qv-onboarding-offered', '1')
  forgetHandledDeepLinks()
  currentLinks = null
  logins = []
  loginStatus = 200
  setApiBaseUrl('http://api.test')
  vi.stubGlobal('fetch', async (_url: string, init: RequestInit) => {
    logins.push(JSON.parse(String(init.body)).magic_link_key)
    if (loginStatus !== 200) return new Response('{}', { status: loginStatus })
    const data = { ...sampleTokens, self: { ...sampleUser, id: 'user-magic', email: 'magic@example.com' } }
    return new Response(JSON.stringify({ status: 'success', data }), { status: 200 })
  })
  logLines = []
  setLogThreshold('debug')
  for (const channel of ['log', 'info', 'warn', 'error'] as const)
    vi.spyOn(console, channel).mockImplementation(
      (...args: unknown[]) => void logLines.push(args.map(String).join(' ')),
    )
  useAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false, isInitialising: false })
})

afterEach(() => {
  expect(logLines.join('\n')).not.toContain('magic-key-1')
  bridge?.uninstall()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
  setLogThreshold('silent')
})

function renderApp(path: string) {
  installLayoutStubs()
  const router = createAppRouter({ history: createMemoryHistory({ initialEntries: [path] }) })
  render(
    <TooltipProvider>
      <RouterProvider router={router} />
      <Toaster />
    </TooltipProvider>,
  )
  return router
}

const pathname = (router: ReturnType<typeof renderApp>) => router.state.location.pathname

function signInAs(user: User) {
  act(() => useAuthStore.getState().setAuth(user, 'access-existing'))
}

describe('deep links in the main window', () => {
  it('a cold-start sign-in link signs in once, welcomes back and opens the dashboard', async () => {
    installHost()
    currentLinks = [magicLink]
    const router = renderApp('/')
    await waitFor(() => expect(pathname(router)).toBe('/dashboard'))
    expect(useAuthStore.getState().user?.email).toBe('magic@example.com')
    expect(await screen.findByText('Welcome back!')).toBeInTheDocument()
    // The signed-in flag changed and the hook ran again: the host still holds the link.
    await waitFor(() =>
      expect(bridge.calls.filter((call) => call.command === 'plugin:deep-link|get_current').length).toBeGreaterThan(1),
    )
    expect(logins).toEqual(['magic-key-1'])
  })

  it('a refused sign-in link goes to the sign-in page', async () => {
    installHost()
    loginStatus = 401
    currentLinks = [magicLink]
    const router = renderApp('/')
    await waitFor(() => expect(pathname(router)).toBe('/login'))
    expect(useAuthStore.getState().isAuthenticated).toBe(false)
  })

  it('a sign-in link while someone is signed in asks first; declining keeps them', async () => {
    installHost()
    signInAs(sampleUser as User)
    const router = renderApp('/dashboard')
    await waitFor(() => expect(bridge.calls.some((call) => call.command === 'plugin:event|listen')).toBe(true))
    act(() => bridge.raise(newUrlEvent, [magicLink]))
    await screen.findByRole('dialog', { name: 'Sign in with this link?' })
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(logins).toEqual([])
    expect(useAuthStore.getState().user?.id).toBe(sampleUser.id)
    expect(pathname(router)).toBe('/dashboard')
  })

  it('a sign-in link confirmed by the signed-in user switches accounts', async () => {
    installHost()
    signInAs(sampleUser as User)
    renderApp('/dashboard')
    await waitFor(() => expect(bridge.calls.some((call) => call.command === 'plugin:event|listen')).toBe(true))
    act(() => bridge.raise(newUrlEvent, [magicLink]))
    await userEvent.click(await screen.findByRole('button', { name: 'Sign in with link' }))
    await waitFor(() => expect(useAuthStore.getState().user?.id).toBe('user-magic'))
    expect(logins).toEqual(['magic-key-1'])
  })

  it('a session link waits for a sign-in, then opens its session once', async () => {
    installHost()
    currentLinks = ['talvane://session/s-42']
    const router = renderApp('/login')
    await waitFor(() => expect(pathname(router)).toBe('/'))
    signInAs(sampleUser as User)
    await waitFor(() => expect(pathname(router)).toBe('/session/s-42'))
    await act(() => router.navigate({ to: '/archive' }))
    // An expired session: the shell's listener goes to the welcome page.
    act(() => useAuthStore.getState().forceLogout())
    await act(() => router.navigate({ to: '/' }))
    const queries = () => bridge.calls.filter((call) => call.command === 'plugin:deep-link|get_current').length
    const before = queries()
    signInAs(sampleUser as User)
    await act(() => router.navigate({ to: '/dashboard' }))
    await waitFor(() => expect(queries()).toBeGreaterThan(before))
    await act(async () => {})
    expect(pathname(router)).toBe('/dashboard')
  })

  it('a session link handed over by a second start opens the session', async () => {
    installHost()
    signInAs(sampleUser as User)
    const router = renderApp('/dashboard')
    await waitFor(() => expect(bridge.calls.some((call) => call.command === 'plugin:event|listen')).toBe(true))
    act(() => bridge.raise(newUrlEvent, ['talvane://session/abc']))
    await waitFor(() => expect(pathname(router)).toBe('/session/abc'))
  })

  it('an unknown link is logged and changes nothing', async () => {
    installHost()
    currentLinks = ['talvane://elsewhere/x?token=magic-key-1']
    const router = renderApp('/')
    await waitFor(() =>
      expect(logLines.some((line) => line.includes('Received deep link with unknown shape: '))).toBe(true),
    )
    expect(pathname(router)).toBe('/')
  })
})

describe('deep links elsewhere', () => {
  it('a pop-out window never asks for them', async () => {
    installHost('panel-s1-notes')
    currentLinks = [magicLink]
    signInAs(sampleUser as User)
    renderApp('/popout/s1/notes')
    await screen.findByRole('button', { name: 'Return to main window' })
    expect(bridge.calls.map((call) => call.command)).not.toContain('plugin:deep-link|get_current')
    expect(logins).toEqual([])
  })
})
