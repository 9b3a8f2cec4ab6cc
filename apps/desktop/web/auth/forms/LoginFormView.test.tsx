import { screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { LoginFormView } from './LoginFormView'
import { renderWithProviders } from '../../test/render'

function setup(overrides: Partial<Parameters<typeof LoginFormView>[0]> = {}) {
  const props = {
    onSubmit: vi.fn(),
    onMagicLink: vi.fn(),
    onForgotPassword: vi.fn(),
    onSignUp: vi.fn(),
    error: null,
    isLoading: false,
    ...overrides,
  }
  renderWithProviders(<LoginFormView {...props} />)
  return {
    props,
    user: userEvent.setup(),
    email: screen.getByPlaceholderText('Email'),
    password: screen.getByPlaceholderText('Password'),
    submit: screen.getByRole('button', { name: /^(Log in|Logging in\.\.\.)$/ }),
  }
}

const errorOf = (name: string) => document.getElementById(`${name}-error`)?.textContent ?? null

describe('LoginFormView', () => {
  it('submitting untouched sends nothing, shows both requirements and then waits for valid fields', async () => {
    const { props, user, email, password, submit } = setup()
    expect(submit).toBeEnabled()
    await user.click(submit)
    await waitFor(() => expect(errorOf('email')).toBe('Email is required'))
    expect(errorOf('password')).toBe('Password is required')
    expect(props.onSubmit).not.toHaveBeenCalled()
    expect(submit).toBeDisabled()
    await user.type(email, 'ada@example.com')
    expect(submit).toBeDisabled()
    await user.type(password, 'secret')
    await waitFor(() => expect(submit).toBeEnabled())
    expect(email).not.toHaveAttribute('aria-invalid')
  })

  it.each([
    ['a single letter', 'a', 'Enter a valid email address'],
    ['a letter cleared again', 'a{Backspace}', 'Email is required'],
    ['a valid address', 'ada@example.com', null],
  ])('typing %s and leaving the field shows %j', async (_, typed, message) => {
    const { user, email } = setup()
    await user.type(email, typed)
    await user.tab()
    await waitFor(() => expect(errorOf('email')).toBe(message))
    if (message !== null) {
      expect(email).toHaveAttribute('aria-invalid', 'true')
      expect(email.getAttribute('aria-describedby')).toBe('email-desc email-error')
    }
  })

  it('sends the values when they pass', async () => {
    const { props, user, email, password } = setup()
    await user.type(email, 'ada@example.com')
    await user.type(password, 'secret{Enter}')
    await waitFor(() =>
      expect(props.onSubmit).toHaveBeenCalledWith({ email: 'ada@example.com', password: 'secret', rememberMe: false }),
    )
  })

  it.each([
    ['Forgot password?', 'onForgotPassword'],
    ['Login with email', 'onMagicLink'],
  ] as const)('%s hands over the e-mail text as typed, unchecked', async (name, callback) => {
    const { props, user, email } = setup()
    await user.click(screen.getByRole('button', { name }))
    expect(props[callback]).toHaveBeenLastCalledWith('')
    await user.type(email, 'not-an-address')
    await user.click(screen.getByRole('button', { name }))
    expect(props[callback]).toHaveBeenLastCalledWith('not-an-address')
  })

  it('while loading it says so and blocks both ways of signing in', () => {
    setup({ isLoading: true, error: 'Invalid email or password. Please try again.' })
    expect(screen.getByRole('button', { name: 'Logging in...' })).toBeDisabled()
    expect(screen.getByRole('button', { name: 'Login with email' })).toBeDisabled()
    expect(screen.getByText('Invalid email or password. Please try again.')).toHaveAttribute('role', 'alert')
  })

  it('the eye shows and hides the password', async () => {
    const { user, password } = setup()
    expect(password).toHaveAttribute('type', 'password')
    await user.click(screen.getByRole('button', { name: 'Show password' }))
    expect(password).toHaveAttribute('type', 'text')
    await user.click(screen.getByRole('button', { name: 'Hide password' }))
    expect(password).toHaveAttribute('type', 'password')
  })
})
