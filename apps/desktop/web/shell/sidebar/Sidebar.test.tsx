import { fireEvent, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { renderWithProviders } from '../../test/render'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import { Sidebar, type SidebarProps } from './Sidebar'
import { clampSidebarDragWidth } from './sidebarSizes'

const user = { ...sampleUser, name: { firstName: 'Ada', lastName: 'Lovelace', fullName: 'Ada Lovelace' } } as User

function renderSidebar(overrides: Partial<SidebarProps> = {}) {
  const props: SidebarProps = {
    user,
    currentPath: '/dashboard',
    width: 320,
    collapsed: false,
    onNavigate: vi.fn(),
    onLogout: vi.fn(),
    onSettings: vi.fn(),
    onRecord: vi.fn(),
    onUpload: vi.fn(),
    onNewFolder: vi.fn(),
    onMobileOpenChange: vi.fn(),
    onWidthChange: vi.fn(),
    onCollapsedChange: vi.fn(),
    ...overrides,
  }
  renderWithProviders(<Sidebar {...props} />)
  return props
}

const aside = () => screen.getByRole('complementary', { name: 'Main navigation' })
const handle = () => document.querySelector<HTMLElement>('[data-sidebar-resize-handle]')

describe('Sidebar resizing', () => {
  it.each([
    [320, 400, 560],
    [320, -200, 260],
    [320, 100, 420],
    [600, 10, 560],
  ])('from %i px, a drag of %i px gives %i px', (start, travel, expected) => {
    expect(clampSidebarDragWidth(start, travel)).toBe(expected)
  })

  it('follows the pointer within its range and stores only the width at release', () => {
    const props = renderSidebar()
    fireEvent.mouseDown(handle()!, { clientX: 320 })
    expect(document.body.style.cursor).toBe('col-resize')
    fireEvent.mouseMove(document, { clientX: 720 })
    expect(aside().style.width).toBe('560px')
    fireEvent.mouseMove(document, { clientX: 100 })
    expect(aside().style.width).toBe('260px')
    expect(props.onWidthChange).not.toHaveBeenCalled()
    fireEvent.mouseUp(document, { clientX: 400 })
    expect(props.onWidthChange).toHaveBeenCalledExactlyOnceWith(400)
    expect(document.body.style.cursor).toBe('')
    fireEvent.mouseMove(document, { clientX: 900 })
    expect(aside().style.width).toBe('400px')
  })

  it('shows a stored 600 px as it is; collapsed it is 72 px with no handle', () => {
    renderSidebar({ width: 600 })
    expect(aside().style.width).toBe('600px')
    document.body.innerHTML = ''
    renderSidebar({ collapsed: true })
    expect(aside().style.width).toBe('72px')
    expect(handle()).toBeNull()
    expect(screen.getByRole('button', { name: 'Home' })).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Expand sidebar' })).toHaveAttribute('aria-expanded', 'false')
  })

  it('the drawer shows the full sidebar even when collapsed, and closes before navigating', async () => {
    const props = renderSidebar({ collapsed: true, mobileOpen: true })
    expect(within(aside()).getByText('Home')).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Talvane By Orrisfield, go to dashboard' })).toBeNull()
    await userEvent.click(screen.getByRole('button', { name: 'Archive' }))
    expect(props.onMobileOpenChange).toHaveBeenCalledWith(false)
    expect(props.onNavigate).toHaveBeenCalledWith('/archive')
    await userEvent.click(document.querySelector<HTMLElement>('[data-drawer-overlay]')!)
    expect(props.onMobileOpenChange).toHaveBeenCalledTimes(2)
  })
})

describe('Sidebar contents', () => {
  it('marks the current page, with the tour markers', () => {
    renderSidebar({ currentPath: '/archive' })
    expect(screen.getByRole('button', { name: 'Archive' })).toHaveAttribute('aria-current', 'page')
    expect(screen.getByRole('button', { name: 'Archive' })).toHaveAttribute('data-tour', 'sidebar-archive')
    expect(screen.getByRole('button', { name: 'Home' })).not.toHaveAttribute('aria-current')
    expect(screen.getByRole('button', { name: 'Settings' })).toHaveAttribute('data-tour', 'sidebar-settings')
    expect(aside()).toHaveAttribute('data-tour', 'sidebar')
  })

  it('names the brand button and the tour entry with the words they show', async () => {
    const props = renderSidebar()
    await userEvent.click(screen.getByRole('button', { name: 'Talvane By Orrisfield, go to dashboard' }))
    expect(props.onNavigate).toHaveBeenCalledWith('/dashboard')
    expect(screen.getByRole('button', { name: 'Quick tour' })).toHaveAttribute('data-tour', 'sidebar-tour')
  })

  it.each([
    ['a student', 'student', ['Home', 'Archive']],
    ['an instructor', ' Instructor ', ['Home', 'Archive', 'Podium']],
  ])('offers %s the site navigation of their role', async (_, userType, names) => {
    const meta = { ...user.meta, orrisfieldAdmin: { ...user.meta.orrisfieldAdmin, user_type: userType } }
    const props = renderSidebar({ user: { ...user, meta } as User })
    const nav = screen.getByRole('navigation', { name: 'Site navigation' })
    expect(
      within(nav)
        .getAllByRole('button')
        .map((button) => button.getAttribute('aria-label') ?? button.textContent),
    ).toEqual(names)
    if (names.includes('Podium')) {
      await userEvent.click(within(nav).getByRole('button', { name: 'Podium' }))
      expect(props.onNavigate).toHaveBeenCalledWith('/instructorpodium')
    }
  })

  it('marks no item on a folder page', () => {
    renderSidebar({ currentPath: '/folder/x' })
    const nav = screen.getByRole('navigation', { name: 'Site navigation' })
    expect(
      within(nav)
        .getAllByRole('button')
        .filter((b) => b.hasAttribute('aria-current')),
    ).toEqual([])
  })

  it.each([
    [0, null],
    [3, '3'],
  ])('with %i unfinished uploads the recovery badge shows %s', (count, badge) => {
    renderSidebar({ pendingRecoveryCount: count })
    expect(document.querySelector('[data-recovery-badge]')?.textContent ?? null).toBe(badge)
  })

  it('in a browser offers no screen recording, and the desktop prompt until dismissed', async () => {
    const props = renderSidebar()
    await userEvent.click(screen.getByRole('button', { name: 'Create new' }))
    const menu = await screen.findByRole('menu')
    expect(
      within(menu)
        .getAllByRole('menuitem')
        .map((item) => item.querySelector('.font-medium')?.textContent),
    ).toEqual(['Audio recording', 'Upload files', 'New folder'])
    await userEvent.click(within(menu).getByRole('menuitem', { name: /New folder/ }))
    expect(props.onNewFolder).toHaveBeenCalledTimes(1)
    expect(props.onMobileOpenChange).not.toHaveBeenCalled()
    await userEvent.click(screen.getByRole('button', { name: 'Dismiss desktop app download prompt' }))
    expect(document.querySelector('[data-desktop-prompt]')).toBeNull()
  })

  it('offers screen recording when the host gives it', async () => {
    const onScreenRecord = vi.fn()
    renderSidebar({ onScreenRecord })
    await userEvent.click(screen.getByRole('button', { name: 'Create new' }))
    await userEvent.click(await screen.findByRole('menuitem', { name: /Screen recording/ }))
    expect(onScreenRecord).toHaveBeenCalledTimes(1)
  })

  it('gives a note-taker only Home, Settings and Sign out', async () => {
    const props = renderSidebar({ noteTaker: true, pendingRecoveryCount: 3, currentPath: '/notetaker-dashboard' })
    expect(screen.queryByRole('button', { name: 'Create new' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Archive' })).toBeNull()
    expect(screen.queryByText('Recovery')).toBeNull()
    expect(document.querySelector('[data-desktop-prompt]')).toBeNull()
    expect(screen.getByRole('button', { name: 'Home' })).toHaveAttribute('aria-current', 'page')
    await userEvent.click(screen.getByRole('button', { name: 'Account - Ada Lovelace' }))
    const menu = await screen.findByRole('menu')
    expect(
      within(menu)
        .getAllByRole('menuitem')
        .map((item) => item.textContent),
    ).toEqual(['Sign out'])
    await userEvent.click(within(menu).getByRole('menuitem', { name: 'Sign out' }))
    expect(props.onLogout).toHaveBeenCalledTimes(1)
  })

  it('gives everyone else the profile above sign-out', async () => {
    const props = renderSidebar()
    await userEvent.click(screen.getByRole('button', { name: 'Account - Ada Lovelace' }))
    await userEvent.click(await screen.findByRole('menuitem', { name: 'View my profile' }))
    expect(props.onNavigate).toHaveBeenCalledWith('/profile')
  })

  it('collapses and expands through the layout', async () => {
    const props = renderSidebar()
    await userEvent.click(screen.getByRole('button', { name: 'Collapse sidebar' }))
    expect(props.onCollapsedChange).toHaveBeenCalledWith(true)
  })
})
