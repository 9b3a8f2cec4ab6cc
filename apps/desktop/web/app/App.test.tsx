import { createMemoryHistory } from '@tanstack/react-router'
import { render, screen } from '@testing-library/react'
import { afterEach, beforeEach, expect, test, vi } from 'vitest'
import { App } from './App'
import { installLayoutStubs } from '../test/render'
import { useAuthStore } from '../core/auth/store/AuthStore'
import { sampleTokens, sampleUser } from '../core/records/testRecords'
import { createAppRouter } from './routes/routeTree'

beforeEach(() => {
  installLayoutStubs()
  localStorage.clear()
  sessionStorage.clear()
  useAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false, isInitialising: true })
})

afterEach(() => vi.restoreAllMocks())

const routerAt = (path: string) => createAppRouter({ history: createMemoryHistory({ initialEntries: [path] }) })

test('restores nobody and shows the welcome page after the loading state', async () => {
  render(<App router={routerAt('/')} />)
  expect(screen.getByRole('status', { name: 'Loading' })).toBeInTheDocument()
  expect(await screen.findByRole('heading', { name: /Welcome to\s*Talvane/ })).toBeInTheDocument()
})

test('restores the stored session before any guard runs', async () => {
  for (const [key, value] of Object.entries(sampleTokens)) localStorage.setItem(key, value)
  localStorage.setItem('user', JSON.stringify(sampleUser))
  const router = routerAt('/login')
  render(<App router={router} />)
  expect(await screen.findByRole('button', { name: `Account - ${sampleUser.name.fullName}` })).toBeInTheDocument()
  expect(router.state.location.pathname).toBe('/dashboard')
})
