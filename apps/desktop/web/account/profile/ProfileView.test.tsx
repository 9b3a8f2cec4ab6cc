import { act, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import { renderWithProviders } from '../../test/render'
import { setDateFormatPreference } from '../../ui'
import { ProfileView } from './ProfileView'

const user = { ...sampleUser, role: 'course assistant', location: 'CA' } as User
const row = (label: string) => screen.getByText(label).nextElementSibling?.textContent

afterEach(() => act(() => setDateFormatPreference('DD/MM/YYYY')))

describe('the profile view', () => {
  it('shows the record, "-" for what is missing, and the role in capitals', () => {
    renderWithProviders(<ProfileView user={user} onLogout={() => {}} onNavigateHome={() => {}} />)
    expect(screen.getByRole('heading', { name: 'Ada' })).toBeInTheDocument()
    expect(screen.getByText('Course Assistant')).toBeInTheDocument()
    expect(row('Email')).toBe('ada@example.com')
    expect(row('First name')).toBe('Ada')
    expect(row('Last name')).toBe('-')
    expect(row('Location')).toBe('CA')
  })

  it('follows a change of date format at once', () => {
    renderWithProviders(<ProfileView user={user} onLogout={() => {}} onNavigateHome={() => {}} />)
    expect(row('Member since')).toMatch(/^01\/01\/2024, /)
    act(() => setDateFormatPreference('YYYY-MM-DD'))
    expect(row('Member since')).toMatch(/^2024-01-01, /)
  })

  it('shows the user id from the tenth click on the name, not the ninth', async () => {
    const clicker = userEvent.setup()
    renderWithProviders(<ProfileView user={user} onLogout={() => {}} onNavigateHome={() => {}} />)
    const name = screen.getByRole('heading', { name: 'Ada' })
    for (let click = 0; click < 9; click += 1) await clicker.click(name)
    expect(screen.queryByText('user-1')).toBeNull()
    await clicker.click(name)
    expect(screen.getByText('user-1')).toBeInTheDocument()
  })

  it('goes back and signs out through its handlers', async () => {
    const clicker = userEvent.setup()
    const onLogout = vi.fn()
    const onNavigateHome = vi.fn()
    renderWithProviders(<ProfileView user={user} onLogout={onLogout} onNavigateHome={onNavigateHome} />)
    await clicker.click(screen.getByRole('button', { name: 'Back' }))
    await clicker.click(screen.getByRole('button', { name: 'Sign out' }))
    expect([onNavigateHome.mock.calls.length, onLogout.mock.calls.length]).toEqual([1, 1])
  })
})
