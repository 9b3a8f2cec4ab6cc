import { act, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import { i18nInstance } from '../../i18n'
import { renderWithProviders } from '../../test/render'
import { AccountTab } from './AccountTab'

const user = sampleUser as User

function renderTab(props: Partial<Parameters<typeof AccountTab>[0]> = {}) {
  return renderWithProviders(
    <>
      <AccountTab user={props.user ?? user} {...props} />
      <Toaster />
    </>,
  )
}

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement

async function fillPasswords(current: string, next: string, confirmation: string) {
  const typist = userEvent.setup()
  if (current) await typist.type(field('Current password *'), current)
  if (next) await typist.type(field('New password *'), next)
  if (confirmation) await typist.type(field('Confirm new password *'), confirmation)
  return typist
}

afterEach(async () => {
  await act(() => i18nInstance.changeLanguage('en-US'))
})

describe('the account tab', () => {
  it('shows the name and address read only, an empty first name as an empty input', () => {
    renderTab({ user: { ...user, name: { firstName: null, lastName: 'Lovelace', fullName: 'Lovelace' } } })
    expect(field('First name')).toHaveValue('')
    expect(field('First name')).toBeDisabled()
    expect(field('Last name')).toHaveValue('Lovelace')
    expect(field('Email address')).toHaveValue('ada@example.com')
  })

  it('a mismatched confirmation is announced and blocks the change; emptying it clears the alert', async () => {
    renderTab()
    const typist = await fillPasswords('old', 'Newer-1', 'Newer-2')
    expect(screen.getByRole('alert')).toHaveTextContent("New passwords don't match.")
    expect(screen.getByRole('button', { name: 'Change password' })).toBeDisabled()
    await typist.clear(field('Confirm new password *'))
    expect(screen.queryByRole('alert')).toBeNull()
  })

  it('a refused change shows the handler’s text and keeps the fields; a success empties them', async () => {
    const onChangePassword = vi
      .fn<(current: string, next: string) => Promise<void>>()
      .mockRejectedValueOnce(new Error('Your current password is incorrect.'))
      .mockResolvedValueOnce(undefined)
    renderTab({ onChangePassword })
    const typist = await fillPasswords('wrong', 'Newer-1', 'Newer-1')
    await typist.click(screen.getByRole('button', { name: 'Change password' }))
    expect(await screen.findByText('Your current password is incorrect.')).toBeInTheDocument()
    expect(field('Current password *')).toHaveValue('wrong')
    await typist.clear(field('Current password *'))
    await typist.type(field('Current password *'), 'right{Enter}')
    expect(await screen.findByText('Password changed successfully.')).toBeInTheDocument()
    expect(onChangePassword.mock.calls).toEqual([
      ['wrong', 'Newer-1'],
      ['right', 'Newer-1'],
    ])
    for (const label of ['Current password *', 'New password *', 'Confirm new password *'])
      expect(field(label)).toHaveValue('')
    expect(screen.getByRole('button', { name: 'Change password' })).toBeDisabled()
  })

  it('a failure that is not an error shows the tab’s own text', async () => {
    renderTab({ onChangePassword: () => Promise.reject('nope') })
    const typist = await fillPasswords('a', 'b', 'b')
    await typist.click(screen.getByRole('button', { name: 'Change password' }))
    expect(await screen.findByText('Could not change password. Please try again.')).toBeInTheDocument()
  })

  it('each password field shows and hides its own text', async () => {
    renderTab()
    const clicker = userEvent.setup()
    const toggles = screen.getAllByRole('button', { name: 'Show password' })
    expect(toggles).toHaveLength(3)
    await clicker.click(toggles[1]!)
    expect(field('New password *')).toHaveAttribute('type', 'text')
    expect(field('Current password *')).toHaveAttribute('type', 'password')
  })

  it('a user without a country sees the placeholder; without a handler the country cannot change', () => {
    renderTab({ user: { ...user, location: '' } })
    expect(screen.getByRole('combobox', { name: 'Location' })).toHaveTextContent('Country')
    expect(screen.getByRole('combobox', { name: 'Location' })).toBeDisabled()
  })

  it('saving a changed country calls the handler once; the stored country again offers no save', async () => {
    const onUpdateLocation = vi.fn(async () => {})
    renderTab({ onUpdateLocation })
    const clicker = userEvent.setup()
    const location = screen.getByRole('combobox', { name: 'Location' })
    expect(location).toHaveTextContent('United Kingdom')
    await clicker.click(location)
    await clicker.click(await screen.findByRole('option', { name: /Canada/ }))
    await clicker.click(location)
    await clicker.click(await screen.findByRole('option', { name: /United Kingdom/ }))
    expect(screen.queryByRole('button', { name: 'Save' })).toBeNull()
    await clicker.click(location)
    await clicker.click(await screen.findByRole('option', { name: /United States/ }))
    await clicker.click(screen.getByRole('button', { name: 'Save' }))
    expect(await screen.findByText('Location updated.')).toBeInTheDocument()
    await waitFor(() => expect(onUpdateLocation.mock.calls).toEqual([['US']]))
  })

  it('names the countries in the display language, and follows a change of it', async () => {
    renderTab({ onUpdateLocation: async () => {} })
    const clicker = userEvent.setup()
    const location = screen.getByRole('combobox', { name: 'Location' })
    await act(() => i18nInstance.changeLanguage('fr-FR'))
    expect(location).toHaveTextContent('Royaume-Uni')
    await clicker.click(location)
    expect(await screen.findByRole('option', { name: /États-Unis/ })).toBeInTheDocument()
    expect(screen.getByRole('option', { name: 'Autre' })).toBeInTheDocument()
    expect(screen.getAllByRole('img', { name: 'Drapeau : Royaume-Uni' }).length).toBeGreaterThan(0)
  })
})
