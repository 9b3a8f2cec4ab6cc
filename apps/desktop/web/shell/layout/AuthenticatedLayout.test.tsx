import { createMemoryHistory } from '@tanstack/react-router'
import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { App } from '../../app/App'
import { installLayoutStubs } from '../../test/render'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import { apiJson, setApiBaseUrl } from '../../core/http'
import { createFakeApiServer, fakeApiBaseUrl } from '../../core/http/testing/fakeApiServer'
import { setLogThreshold } from '../../core/logger'
import { sampleTokens, sampleUser } from '../../core/records/testRecords'
import { createAppRouter } from '../../app/routes/routeTree'
import {
  useActiveRecordingStore,
  useOnboardingStore,
  useUiPreferencesStore,
  useUploadRecoveryStore,
  type PendingSession,
} from '../../core/stores'
import { getRecordingHandoff, stopRecordingTimer, type HandoffRecorder } from '../../recording'

// The archive page can be made to fail while it draws, as any page may.
const failing = vi.hoisted(() => ({ archive: false }))
vi.mock('../../dashboard', async (load) => {
  const real = await load<typeof import('../../dashboard')>()
  return {
    ...real,
    ArchivePage: () => {
      if (failing.archive) throw new Error('archive failed to draw')
      return <real.ArchivePage />
    },
  }
})

const student = { ...sampleUser, meta: { ...sampleUser.meta, orrisfieldAdmin: null } }
const noteTaker = { ...student, role: 'Worker' }

function storeSignIn(user: object = student, refreshTokenExpiresAt = sampleTokens.refreshTokenExpiresAt) {
  for (const [key, value] of Object.entries({ ...sampleTokens, refreshTokenExpiresAt }))
    localStorage.setItem(key, value)
  localStorage.setItem('user', JSON.stringify(user))
}

async function open(path: string, user: object = student) {
  storeSignIn(user)
  return start(path)
}

async function start(path: string) {
  const router = createAppRouter({ history: createMemoryHistory({ initialEntries: [path] }) })
  render(<App router={router} />)
  await screen.findByRole('main')
  return router
}

const pathname = (router: ReturnType<typeof createAppRouter>) => router.state.location.pathname
const onPath = (router: ReturnType<typeof createAppRouter>, path: string) =>
  waitFor(() => expect(pathname(router)).toBe(path))

function pending(recoveryId: string, createdAt = Date.now()): PendingSession {
  return {
    recoveryId,
    type: 'recording',
    title: 'Lecture',
    filename: 'recording.webm',
    mimeType: 'audio/webm',
    blobSizeBytes: 10,
    createdAt,
  }
}

function runningRecorder() {
  const listeners = new Set<(state: RecordingState) => void>()
  const setState = (state: RecordingState) => {
    recorder.state = state
    for (const listener of listeners) listener(state)
  }
  const recorder = {
    state: 'recording' as RecordingState,
    pause: vi.fn(() => setState('paused')),
    resume: vi.fn(() => setState('recording')),
    onStateChange: (listener: (state: RecordingState) => void) => {
      listeners.add(listener)
      return () => void listeners.delete(listener)
    },
  }
  getRecordingHandoff().mediaRecorder = recorder as unknown as HandoffRecorder
  return recorder
}

beforeEach(() => {
  installLayoutStubs()
  localStorage.clear()
  // These users have had the tour offered already; the offer is tested on its own.
  localStorage.setItem('qv-onboarding-offered', '1')
  sessionStorage.clear()
  useAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false, isInitialising: true })
  vi.spyOn(console, 'warn').mockImplementation(() => {})
})

afterEach(() => {
  failing.archive = false
  getRecordingHandoff().mediaRecorder = null
  stopRecordingTimer()
  useActiveRecordingStore.getState().deactivate()
  useOnboardingStore.getState().clear()
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('the frame of a page', () => {
  it.each([
    ['/dashboard', 'Dashboard - Talvane', 'Dashboard'],
    ['/session/abc', 'Session - Talvane', 'Session'],
    ['/notetaker-dashboard', 'Assigned Sessions - Talvane', 'Talvane'],
    ['/sessions', 'Talvane', 'Talvane'],
  ])('%s is titled "%s"', async (path, title, label) => {
    await open(path, path === '/notetaker-dashboard' ? noteTaker : student)
    await waitFor(() => expect(document.title).toBe(title))
    expect(screen.getByRole('main')).toHaveAccessibleName(path === '/notetaker-dashboard' ? 'Assigned Sessions' : label)
  })

  it('has a skip link, no title bar in a browser, and the main area focused on each page', async () => {
    const router = await open('/dashboard')
    expect(screen.getByRole('link', { name: 'Skip to content' })).toHaveAttribute('href', '#main-content')
    expect(screen.queryByRole('banner')).toBeNull()
    await waitFor(() => expect(screen.getByRole('main')).toHaveFocus())
    await userEvent.click(screen.getByRole('button', { name: 'Settings' }))
    await userEvent.keyboard('{Escape}')
    await act(() => router.navigate({ to: '/archive' }))
    await waitFor(() => expect(screen.getByRole('main')).toHaveFocus())
  })

  it('a page that failed to draw gives way to the next page picked in the sidebar', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    failing.archive = true
    const router = await open('/archive')
    await screen.findByRole('heading', { name: 'Something went wrong' })
    const sidebar = screen.getByRole('navigation', { name: 'Site navigation' })
    await userEvent.click(within(sidebar).getByRole('button', { name: 'Home' }))
    await onPath(router, '/dashboard')
    await waitFor(() => expect(document.querySelector("[data-tour='record-button']")).not.toBeNull())
    expect(screen.queryByRole('heading', { name: 'Something went wrong' })).toBeNull()
  })

  it.each([
    ['/dashboard', false, '1600px'],
    ['/dashboard', true, '1848px'],
    ['/record', false, ''],
    ['/session/abc', false, ''],
  ])('on %s (sidebar collapsed %s) the page is at most "%s" wide', async (path, collapsed, maxWidth) => {
    useUiPreferencesStore.setState({ sidebarWidth: 320, sidebarCollapsed: collapsed })
    await open(path)
    expect(document.querySelector<HTMLElement>('[data-page-box]')?.style.maxWidth).toBe(maxWidth)
  })

  it('applies the stored reading styles, and the defaults for a value it does not know', async () => {
    setLogThreshold('warn')
    useUiPreferencesStore.setState({ textSize: 'large', bulletStyle: 'dash' })
    await open('/dashboard')
    const root = document.documentElement.style
    expect([
      root.getPropertyValue('--reading-scale'),
      root.getPropertyValue('--bullet-marker'),
      root.getPropertyValue('--bullet-glyph'),
    ]).toEqual(['1.25', 'none', '"–  "'])
    act(() => useUiPreferencesStore.setState({ textSize: 'huge' as never, bulletStyle: 'star' as never }))
    expect([
      root.getPropertyValue('--reading-scale'),
      root.getPropertyValue('--bullet-marker'),
      root.getPropertyValue('--bullet-glyph'),
    ]).toEqual(['1', 'disc', 'none'])
    expect(console.warn).toHaveBeenCalledWith(
      expect.any(String),
      expect.any(String),
      'Unknown persisted textSize "huge"; using default',
    )
    expect(console.warn).toHaveBeenCalledWith(
      expect.any(String),
      expect.any(String),
      'Unknown persisted bulletStyle "star"; using default',
    )
    setLogThreshold('silent')
  })
})

describe('note-takers', () => {
  it.each([
    ['/archive', '/notetaker-dashboard'],
    ['/dashboard', '/notetaker-dashboard'],
    ['/sessions', '/notetaker-dashboard'],
    ['/session/abc', '/session/abc'],
    ['/captioner/xyz', '/captioner/xyz'],
  ])('opening %s land on %s', async (path, landing) => {
    const router = await open(path, noteTaker)
    await onPath(router, landing)
  })
})

describe('shortcuts', () => {
  it('G then A goes to the archive, but not while typing in a field', async () => {
    const user = userEvent.setup()
    const router = await open('/dashboard')
    const field = document.createElement('input')
    screen.getByRole('main').append(field)
    await user.click(field)
    await user.keyboard('ga')
    expect(pathname(router)).toBe('/dashboard')
    await user.click(document.body)
    await user.keyboard('ga')
    await onPath(router, '/archive')
    await user.keyboard('gh')
    await onPath(router, '/dashboard')
  })

  it('a note-taker has no G then R, and G then H goes to their own home', async () => {
    const user = userEvent.setup()
    const router = await open('/session/abc', noteTaker)
    await user.keyboard('gr')
    expect(pathname(router)).toBe('/session/abc')
    await user.keyboard('gh')
    await onPath(router, '/notetaker-dashboard')
  })

  it('G then S opens the settings, and Escape closes them; Escape is left alone otherwise', async () => {
    const user = userEvent.setup()
    await open('/dashboard')
    const seen: boolean[] = []
    const watch = (event: KeyboardEvent) => void (event.key === 'Escape' && seen.push(event.defaultPrevented))
    window.addEventListener('keydown', watch)
    await user.keyboard('{Escape}')
    expect(seen).toEqual([false])
    await user.keyboard('gs')
    expect(await screen.findByRole('dialog', { name: 'Settings' })).toBeInTheDocument()
    expect(useUiPreferencesStore.getState().settingsTab).toBeNull()
    await user.keyboard('{Escape}')
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(useUiPreferencesStore.getState().settingsOpen).toBe(false)
    window.removeEventListener('keydown', watch)
  })

  it('none fires while the onboarding tour runs', async () => {
    const user = userEvent.setup()
    const router = await open('/dashboard')
    act(() => useOnboardingStore.getState().start())
    await user.keyboard('gags')
    expect(pathname(router)).toBe('/dashboard')
    expect(document.querySelector('[data-tour="settings-dialog"]')).toBeNull()
  })
})

describe('the end of a sign-in', () => {
  it('warns once in the last five minutes, again after a renewal, and signs out once expired', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true })
    const now = Date.now()
    storeSignIn(student, new Date(now + 270_000).toISOString())
    const router = await start('/dashboard')
    const warning = 'Your session expires in 5 minutes. Save your work to avoid losing progress.'
    expect(await screen.findByText(warning)).toBeInTheDocument()
    // Shown for 15 seconds, and not again at the next check.
    await act(() => vi.advanceTimersByTimeAsync(60_000))
    expect(screen.queryAllByText(/Your session expires in/)).toHaveLength(0)

    // Renewed, then near its end again: a fresh warning.
    localStorage.setItem('refreshTokenExpiresAt', new Date(Date.now() + 3_600_000).toISOString())
    await act(() => vi.advanceTimersByTimeAsync(60_000))
    // 40 seconds left at the next check.
    localStorage.setItem('refreshTokenExpiresAt', new Date(Date.now() + 100_000).toISOString())
    await act(() => vi.advanceTimersByTimeAsync(60_000))
    expect(
      await screen.findByText('Your session expires in 1 minute. Save your work to avoid losing progress.'),
    ).toBeInTheDocument()

    await act(() => vi.advanceTimersByTimeAsync(60_000))
    expect(await screen.findByText('Your session has expired. Please log in again.')).toBeInTheDocument()
    await onPath(router, '/')
    expect(useAuthStore.getState().user).toBeNull()
    expect(localStorage.getItem('refreshToken')).toBeNull()
  })

  it('a request refused after a failed refresh sends the user to the welcome page with the notice', async () => {
    const server = createFakeApiServer()
    vi.stubGlobal('fetch', server.fetch)
    setApiBaseUrl(fakeApiBaseUrl)
    for (const [key, value] of Object.entries(server.signIn())) localStorage.setItem(key, value)
    localStorage.setItem('user', JSON.stringify(student))
    const router = await start('/archive')
    server.expireAccessTokens()
    server.refuseRefresh = true
    await act(() => expect(apiJson('/self/things')).rejects.toMatchObject({ status: 401 }))
    expect(server.refreshCount()).toBe(1)
    expect(await screen.findByText('Your session has expired. Please log in again.')).toBeInTheDocument()
    await onPath(router, '/')
    expect(useAuthStore.getState().user).toBeNull()
    vi.unstubAllGlobals()
  })

  it('signing out from the account menu says so and returns to the welcome page', async () => {
    const user = userEvent.setup()
    const router = await open('/dashboard')
    await user.click(screen.getByRole('button', { name: `Account - ${student.name.fullName}` }))
    await user.click(await screen.findByRole('menuitem', { name: 'Sign out' }))
    expect(await screen.findByText('Signed out successfully')).toBeInTheDocument()
    await onPath(router, '/')
  })
})

describe('recordings and recovery', () => {
  it('counts unfinished uploads, except on a recording page, and keeps weeks-old ones at mount', async () => {
    const weeksAgo = Date.now() - 3 * 7 * 24 * 3_600_000
    useUploadRecoveryStore.setState({ pendingSessions: [pending('a'), pending('b'), pending('old', weeksAgo)] })
    const router = await open('/dashboard')
    expect(document.querySelector('[data-recovery-badge]')).toHaveTextContent('3')
    await act(() => router.navigate({ to: '/record', search: {} }))
    await waitFor(() => expect(document.querySelector('[data-recovery-badge]')).toBeNull())
    expect(useUploadRecoveryStore.getState().pendingSessions.map((p) => p.recoveryId)).toEqual(['a', 'b', 'old'])
  })

  it('shows a background recording elsewhere, pauses it, and hides the recovery count meanwhile', async () => {
    const user = userEvent.setup()
    useUploadRecoveryStore.setState({ pendingSessions: [pending('a')] })
    const recorder = runningRecorder()
    useActiveRecordingStore.getState().activate('local-1', 'Lecture 4', 'recording', 65)
    const router = await open('/dashboard')
    const indicator = () => document.querySelector('[data-recording-indicator]')
    expect(indicator()).toHaveTextContent('Lecture 4')
    expect(indicator()).toHaveTextContent('1:05')
    expect(document.querySelector('[data-recovery-badge]')).toBeNull()
    await user.click(within(indicator() as HTMLElement).getByRole('button', { name: 'Pause recording' }))
    expect(recorder.pause).toHaveBeenCalledTimes(1)
    expect(useActiveRecordingStore.getState().state).toBe('paused')
    await user.click(within(indicator() as HTMLElement).getByRole('button', { name: 'Go to recording' }))
    await onPath(router, '/record')
    expect(indicator()).toBeNull()
  })

  it('a note-taker sees no recording indicator', async () => {
    runningRecorder()
    useActiveRecordingStore.getState().activate('local-1', 'Lecture', 'recording', 5)
    await open('/session/abc', noteTaker)
    expect(document.querySelector('[data-recording-indicator]')).toBeNull()
  })

  it('forgets a recording whose page went away without its recorder', async () => {
    useActiveRecordingStore.getState().activate('local-1', 'Lecture', 'recording', 5)
    await open('/dashboard')
    await waitFor(() => expect(useActiveRecordingStore.getState().isActive).toBe(false))
  })
})

describe('dialogs', () => {
  it("the tour ended while it shows the dashboard's folder dialog closes the dialog it still locked", async () => {
    const user = userEvent.setup()
    await open('/dashboard')
    act(() => useOnboardingStore.getState().start())
    const button = await waitFor(() => {
      const found = document.querySelector<HTMLElement>("[data-tour='new-folder-button']")
      expect(found).not.toBeNull()
      return found as HTMLElement
    })
    await user.click(button)
    const dialog = await screen.findByRole('dialog', { name: 'Create new folder' })
    act(() => useOnboardingStore.getState().stop())
    await waitFor(() => expect(dialog).not.toBeInTheDocument())
    expect(screen.queryByRole('dialog')).toBeNull()
  })

  it('the new-folder entry opens the folder dialog', async () => {
    const user = userEvent.setup()
    await open('/dashboard')
    await user.click(screen.getByRole('button', { name: 'Create new' }))
    await user.click(await screen.findByRole('menuitem', { name: /New folder/ }))
    expect(await screen.findByRole('dialog', { name: 'Create new folder' })).toHaveAttribute(
      'data-tour',
      'folder-dialog',
    )
  })
})
