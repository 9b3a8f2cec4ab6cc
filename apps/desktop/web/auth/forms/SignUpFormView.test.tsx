import { screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { SignUpFormView } from './SignUpFormView'
import { renderWithProviders } from '../../test/render'

function setup() {
  const onSubmit = vi.fn()
  renderWithProviders(
    <SignUpFormView
      onSubmit={onSubmit}
      loginSlot={<a href="/login">Back to Login</a>}
      error={null}
      isLoading={false}
    />,
  )
  return {
    onSubmit,
    user: userEvent.setup(),
    field: (placeholder: string) => screen.getByPlaceholderText(placeholder),
    submit: screen.getByRole('button', { name: 'Register' }),
  }
}

const errorOf = (name: string) => document.getElementById(`${name}-error`)?.textContent ?? null

function spokenChecklist() {
  const list = screen.getByRole('list', { name: 'Password must include:' })
  return within(list)
    .getAllByRole('listitem')
    .map((item) => item.textContent)
}

describe('SignUpFormView', () => {
  it('eight lower-case letters meet two rules; the hidden error names the first unmet one', async () => {
    const { user, field } = setup()
    await user.type(field('Password'), 'abcdefgh')
    expect(spokenChecklist()).toEqual([
      '8 characters minimum: met',
      'An uppercase letter (A-Z): not met',
      'A lowercase letter (a-z): met',
      'A number (0-9): not met',
      'A special character: not met',
    ])
    await waitFor(() => expect(errorOf('password')).toBe('An uppercase letter (A-Z)'))
    expect(document.getElementById('password-error')).toHaveClass('sr-only')
  })

  it('an empty password shows no error line', async () => {
    const { user, field } = setup()
    await user.type(field('Password'), 'a{Backspace}')
    await user.tab()
    expect(errorOf('password')).toBeNull()
  })

  it('different passwords: the mismatch shows, nothing is sent, and a change of the confirmation clears it', async () => {
    const { user, field, onSubmit } = setup()
    await user.type(field('First name'), 'Ada')
    await user.type(field('Last name'), 'Lovelace')
    await user.type(field('Email'), 'ada@example.com')
    await user.click(screen.getByRole('combobox'))
    await user.click(await screen.findByRole('option', { name: /United Kingdom/ }))
    await user.type(field('Password'), 'Analytical1!')
    await user.type(field('Confirm password'), 'Analytical2!')
    await user.click(screen.getByRole('button', { name: 'Register' }))
    await waitFor(() => expect(errorOf('confirmPassword')).toBe('Passwords do not match'))
    expect(onSubmit).not.toHaveBeenCalled()
    await user.type(field('Confirm password'), 'x')
    await waitFor(() => expect(errorOf('confirmPassword')).toBeNull())
    // The next submission checks the match again.
    await user.click(screen.getByRole('button', { name: 'Register' }))
    await waitFor(() => expect(errorOf('confirmPassword')).toBe('Passwords do not match'))
    await user.clear(field('Confirm password'))
    await user.type(field('Confirm password'), 'Analytical1!')
    await user.click(screen.getByRole('button', { name: 'Register' }))
    await waitFor(() =>
      expect(onSubmit).toHaveBeenCalledWith({
        firstName: 'Ada',
        lastName: 'Lovelace',
        name: 'Ada Lovelace',
        email: 'ada@example.com',
        country: 'GB',
        password: 'Analytical1!',
        confirmPassword: 'Analytical1!',
      }),
    )
  })

  it.each([
    ['firstName', 'First name', 'First name is required'],
    ['lastName', 'Last name', 'Last name is required'],
  ])('a %s of spaces is refused', async (name, placeholder, message) => {
    const { user, field } = setup()
    await user.type(field(placeholder), '   ')
    await user.tab()
    await waitFor(() => expect(errorOf(name)).toBe(message))
  })
})
