import {
  createMemoryHistory,
  createRootRoute,
  createRoute,
  createRouter,
  Outlet,
  RouterProvider,
} from '@tanstack/react-router'
import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { installLayoutStubs } from '../../test/render'
import { useDashboardSearchStore, useOnboardingStore, useSearchHistoryStore } from '../../core/stores'
import { TooltipProvider } from '../../ui'
import { AppTitleBar } from './AppTitleBar'

function renderAt(...paths: string[]) {
  const root = createRootRoute({
    component: () => (
      <>
        <AppTitleBar />
        <Outlet />
      </>
    ),
  })
  const page = (path: string) =>
    createRoute({ getParentRoute: () => root, path, component: () => <input aria-label="page field" /> })
  const router = createRouter({
    routeTree: root.addChildren([page('/dashboard'), page('/archive'), page('/session/$sessionId')]),
    history: createMemoryHistory({ initialEntries: [paths[0] ?? '/dashboard'] }),
  })
  render(
    <TooltipProvider>
      <RouterProvider router={router as never} />
    </TooltipProvider>,
  )
  return router
}

const pathname = (router: ReturnType<typeof renderAt>) => router.state.location.pathname

beforeEach(() => {
  installLayoutStubs()
  useDashboardSearchStore.getState().clear()
  useSearchHistoryStore.setState({ history: { 'dashboard-sessions': ['algebra'] } })
})

afterEach(() => useOnboardingStore.getState().clear())

describe('AppTitleBar', () => {
  it('lists the pages visited newest first and jumps through the router’s history', async () => {
    const user = userEvent.setup()
    const router = renderAt('/dashboard')
    await screen.findByRole('banner', { name: 'Application title bar' })
    expect(screen.getByRole('button', { name: 'Go back' })).toBeDisabled()
    await act(() => router.navigate({ to: '/archive' }))
    await act(() => router.navigate({ to: '/session/$sessionId', params: { sessionId: 'abc' } }))
    await user.click(screen.getByRole('button', { name: 'Go back' }))
    await waitFor(() => expect(pathname(router)).toBe('/archive'))
    expect(screen.getByRole('button', { name: 'Go forward' })).toBeEnabled()
    expect(screen.getByText('Archive', { selector: '[data-page-title]' })).toBeInTheDocument()

    await user.click(screen.getByRole('button', { name: 'Navigation history' }))
    const menu = await screen.findByRole('menu')
    expect(
      within(menu)
        .getAllByRole('menuitem')
        .map((item) => item.textContent),
    ).toEqual(['Session', 'Archive', 'Dashboard'])
    expect(within(menu).getByRole('menuitem', { name: 'Archive' })).toHaveAttribute('aria-current', 'page')
    await user.click(within(menu).getByRole('menuitem', { name: 'Dashboard' }))
    await waitFor(() => expect(pathname(router)).toBe('/dashboard'))

    await user.click(screen.getByRole('button', { name: 'Navigation history' }))
    await user.click(await screen.findByRole('menuitem', { name: 'Session' }))
    await waitFor(() => expect(pathname(router)).toBe('/session/abc'))
    expect(screen.getByRole('button', { name: 'Go forward' })).toBeDisabled()
  })

  it('searches on the dashboard only; "/" and Mod+K reach the box, but "/" typed in a field stays a slash', async () => {
    const user = userEvent.setup()
    const router = renderAt('/dashboard')
    const search = await screen.findByRole('combobox', { name: 'Search folders and sessions' })
    expect(search).toHaveAttribute('data-tour', 'search-input')
    await user.click(screen.getByRole('textbox', { name: 'page field' }))
    await user.keyboard('/')
    expect(screen.getByRole('textbox', { name: 'page field' })).toHaveValue('/')
    await user.click(document.body)
    await user.keyboard('/')
    expect(search).toHaveFocus()
    await user.keyboard('x')
    expect(useDashboardSearchStore.getState().query).toBe('x')
    await user.click(screen.getByRole('textbox', { name: 'page field' }))
    await user.keyboard('{Control>}k{/Control}')
    expect(search).toHaveFocus()

    await act(() => router.navigate({ to: '/archive' }))
    expect(screen.queryByRole('combobox', { name: 'Search folders and sessions' })).toBeNull()
    expect(screen.getByText('Archive', { selector: '[data-page-title]' })).toBeInTheDocument()
  })

  it('leaves "/" alone while the onboarding tour runs', async () => {
    const user = userEvent.setup()
    renderAt('/dashboard')
    const search = await screen.findByRole('combobox', { name: 'Search folders and sessions' })
    act(() => useOnboardingStore.getState().start())
    await user.click(document.body)
    await user.keyboard('/')
    expect(search).not.toHaveFocus()
  })

  it('draws no window buttons outside the desktop host', async () => {
    renderAt('/archive')
    await screen.findByRole('banner')
    expect(screen.queryByRole('button', { name: 'Minimize' })).toBeNull()
    expect(screen.getByRole('banner')).toHaveAttribute('data-drag-region')
    for (const button of screen.getAllByRole('button')) expect(button).not.toHaveAttribute('data-drag-region')
  })
})
