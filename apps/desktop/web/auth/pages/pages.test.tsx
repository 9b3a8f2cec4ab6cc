import { createMemoryHistory, RouterProvider } from '@tanstack/react-router'
import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { TooltipProvider } from '../../ui'
import { setApiBaseUrl } from '../../core/http'
import { sampleTokens, sampleUser } from '../../core/records/testRecords'
import { createAppRouter } from '../../app/routes/routeTree'
import { installLayoutStubs } from '../../test/render'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import { useUploadRecoveryStore } from '../../core/stores'

type Reply = { status: number; body?: unknown } | 'network-down'
let replies: Record<string, Reply>
let requests: { path: string; body: unknown }[]

beforeEach(() => {
  installLayoutStubs()
  localStorage.clear()
  sessionStorage.clear()
  setApiBaseUrl('http://api.test')
  useAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false, isInitialising: false })
  requests = []
  replies = {}
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    const path = url.replace('http://api.test', '')
    requests.push({ path, body: init.body ? JSON.parse(String(init.body)) : null })
    const reply = replies[path] ?? { status: 200, body: { status: 'success', data: null } }
    if (reply === 'network-down') throw new TypeError('Failed to fetch')
    return new Response(JSON.stringify(reply.body ?? {}), { status: reply.status })
  })
  vi.spyOn(console, 'warn').mockImplementation(() => {})
  vi.spyOn(console, 'error').mockImplementation(() => {})
})

afterEach(() => {
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

async function open(path: string) {
  const router = createAppRouter({ history: createMemoryHistory({ initialEntries: [path] }) })
  render(
    <TooltipProvider>
      <RouterProvider router={router} />
      <Toaster />
    </TooltipProvider>,
  )
  await waitFor(() => expect(router.state.status).toBe('idle'))
  return { router, user: userEvent.setup() }
}

const signInAnswer = { status: 200, body: { status: 'success', data: { ...sampleTokens, self: sampleUser } } }

describe('the sign-in page', () => {
  it('signs in, remembers when asked, welcomes back and goes to the dashboard', async () => {
    replies['/auth/login'] = signInAnswer
    const { router, user } = await open('/login')
    expect(document.title).toBe('Log In - Talvane')
    await user.type(screen.getByPlaceholderText('Email'), 'ada@example.com')
    await user.type(screen.getByPlaceholderText('Password'), 'secret')
    await user.click(screen.getByRole('checkbox'))
    await user.click(screen.getByRole('button', { name: 'Log in' }))
    await waitFor(() => expect(router.state.location.pathname).toBe('/dashboard'))
    expect(await screen.findByText('Welcome back!')).toBeInTheDocument()
    expect(requests[0]).toEqual({ path: '/auth/login', body: { email: 'ada@example.com', password: 'secret' } })
    expect(useAuthStore.getState().user?.id).toBe(sampleUser.id)
    expect(localStorage.getItem('accessToken')).toBe(sampleTokens.accessToken)
  })

  it.each([
    [{ status: 401, body: { message: 'Invalid email or password.' } }, 'Invalid email or password. Please try again.'],
    [{ status: 503, body: {} }, 'The server could not sign you in right now. Please try again later.'],
    ['network-down' as const, 'Could not reach the server. Check your connection and try again.'],
  ])('a failed sign-in (%j) shows %j and keeps the values', async (reply, message) => {
    replies['/auth/login'] = reply
    const { router, user } = await open('/login')
    await user.type(screen.getByPlaceholderText('Email'), 'ada@example.com')
    await user.type(screen.getByPlaceholderText('Password'), 'secret{Enter}')
    await screen.findByText(message)
    expect(router.state.location.pathname).toBe('/login')
    expect(screen.getByPlaceholderText('Email')).toHaveValue('ada@example.com')
    expect(useAuthStore.getState().isAuthenticated).toBe(false)
  })

  it('"Forgot password?" needs an address first, then sends it as typed', async () => {
    const { user } = await open('/login')
    await user.click(screen.getByRole('button', { name: 'Forgot password?' }))
    await screen.findByText('Enter your email address first.')
    expect(requests).toEqual([])
    await user.type(screen.getByPlaceholderText('Email'), 'ada@example.com')
    await user.click(screen.getByRole('button', { name: 'Forgot password?' }))
    await waitFor(() => expect(screen.queryByText('Enter your email address first.')).toBeNull())
    expect(requests).toEqual([{ path: '/auth/send-forgot-password-email', body: { email: 'ada@example.com' } }])
  })

  it.each([
    ['', ''],
    ['ada@example.com', 'ada@example.com'],
  ])('"Login with email" with %j opens the magic-link page filled with %j', async (typed, expected) => {
    const { router, user } = await open('/login')
    if (typed) await user.type(screen.getByPlaceholderText('Email'), typed)
    await user.click(screen.getByRole('button', { name: 'Login with email' }))
    await waitFor(() => expect(router.state.location.pathname).toBe('/magic-link'))
    expect(screen.getByPlaceholderText('Email')).toHaveValue(expected)
    expect(document.title).toBe('Check Your Inbox - Talvane')
  })
})

describe('unsent recordings kept on this computer', () => {
  const unsent = {
    recoveryId: 'rec-1',
    type: 'recording' as const,
    title: 'Lecture',
    filename: 'recording.webm',
    mimeType: 'audio/webm',
    blobSizeBytes: 10,
    createdAt: Date.now(),
  }
  afterEach(() => useUploadRecoveryStore.getState().clearAllPendingSessions())

  it.each([
    ['/login', 'kept for an account', 'user-1', /1 recording on this computer has not been uploaded yet/],
    ['/signup', 'kept for an account', 'user-1', /signing in with another account deletes it/],
    ['/magic-link', 'kept for an account', 'user-1', /It is kept for the account that made it/],
    ['/login', 'kept for nobody', null, null],
  ])('%s with recordings %s warns before another account signs in: %s', async (path, _case, owner, warning) => {
    useUploadRecoveryStore.getState().addPendingSession(unsent)
    useUploadRecoveryStore.getState().keepForUser(owner)
    await open(path)
    if (warning) expect(screen.getByRole('note')).toHaveTextContent(warning)
    else expect(screen.queryByRole('note')).not.toBeInTheDocument()
  })
})

describe('the magic-link page', () => {
  it('sends the link and shows the sent view', async () => {
    const { user } = await open('/magic-link?email=ada%40example.com')
    await user.click(screen.getByRole('button', { name: 'Send magic link' }))
    await screen.findByRole('heading', { name: 'Check your inbox' })
    expect(requests).toEqual([{ path: '/auth/generate-magic-link', body: { email: 'ada@example.com' } }])
  })

  it('reports a failure without leaving the form', async () => {
    replies['/auth/generate-magic-link'] = { status: 500 }
    const { user } = await open('/magic-link?email=ada%40example.com')
    await user.click(screen.getByRole('button', { name: 'Send magic link' }))
    await screen.findByText('Could not send magic link. Please try again.')
  })
})

describe('the sign-up page', () => {
  async function register(user: ReturnType<typeof userEvent.setup>, firstName = 'Ada', lastName = 'Lovelace') {
    await user.type(screen.getByPlaceholderText('First name'), firstName)
    await user.type(screen.getByPlaceholderText('Last name'), lastName)
    await user.type(screen.getByPlaceholderText('Email'), 'ada@example.com')
    await user.click(screen.getByRole('combobox'))
    await user.click(await screen.findByRole('option', { name: /Other/ }))
    await user.type(screen.getByPlaceholderText('Password'), 'Analytical1!')
    await user.type(screen.getByPlaceholderText('Confirm password'), 'Analytical1!')
    await user.click(screen.getByRole('button', { name: 'Register' }))
  }

  it('creates the account with the location and without the confirmation', async () => {
    const { auth, ...rest } = { ...sampleUser, auth: sampleTokens }
    replies['/users'] = { status: 201, body: { status: 'success', data: { ...rest, auth } } }
    const { router, user } = await open('/signup')
    await register(user, ' Ada', 'Lovelace ')
    await waitFor(() => expect(router.state.location.pathname).toBe('/dashboard'))
    expect(requests[0]).toEqual({
      path: '/users',
      body: {
        firstName: ' Ada',
        lastName: 'Lovelace ',
        name: 'Ada Lovelace',
        email: 'ada@example.com',
        password: 'Analytical1!',
        location: 'OTHER',
      },
    })
    expect(localStorage.getItem('refreshToken')).toBe(sampleTokens.refreshToken)
  })

  it('says when the e-mail already has an account, and leads to sign-in', async () => {
    replies['/users'] = {
      status: 409,
      body: { status: 'error', message: 'An account with this email already exists.', code: 'email-taken' },
    }
    const { router, user } = await open('/signup')
    await register(user)
    const alert = await screen.findByRole('alert')
    expect(alert).toHaveTextContent('An account with this email already exists.')
    expect(alert).not.toHaveTextContent('try again')
    await user.click(within(alert).getByRole('link', { name: 'Log in' }))
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'))
  })

  it('asks to try again when the server fails otherwise', async () => {
    replies['/users'] = { status: 500, body: { status: 'error', message: 'boom' } }
    await open('/signup').then(({ user }) => register(user))
    const alert = await screen.findByRole('alert')
    expect(alert).toHaveTextContent('Could not create account. Please try again.')
    expect(within(alert).queryByRole('link')).toBeNull()
  })
})
