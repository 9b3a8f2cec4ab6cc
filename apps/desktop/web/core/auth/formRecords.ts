import { z } from 'zod'

// Local part: letters, digits and _ ' + - . ending in anything but a dot; domain: labels of
// letters, digits and hyphens, each followed by a dot, then a top-level name of 2+ letters.
const emailPattern = /^[A-Za-z0-9_'+\-.]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/

export function isValidEmailAddress(value: string): boolean {
  return emailPattern.test(value) && !value.startsWith('.') && !value.includes('..')
}

// The field messages and the password checklist's labels are the same English in every display
// language.
export const emailField = z
  .string()
  .min(1, 'Email is required')
  .refine(isValidEmailAddress, 'Enter a valid email address')

// A name of blanks names nobody; the server would store an empty name.
function requiredName(message: string) {
  return z.string().refine((value) => value.trim().length > 0, message)
}

export interface PasswordRule {
  label: string
  test: (value: string) => boolean
}

export const passwordRules: readonly PasswordRule[] = [
  { label: '8 characters minimum', test: (value) => value.length >= 8 },
  { label: 'An uppercase letter (A-Z)', test: (value) => /[A-Z]/.test(value) },
  { label: 'A lowercase letter (a-z)', test: (value) => /[a-z]/.test(value) },
  { label: 'A number (0-9)', test: (value) => /[0-9]/.test(value) },
  { label: 'A special character', test: (value) => /[^A-Za-z0-9]/.test(value) },
]

export const passwordField = passwordRules.reduce<z.ZodType<string, string>>(
  (schema, rule) => schema.refine(rule.test, rule.label),
  z.string(),
)

export const requiredText = (message: string) => z.string().min(1, message)

export const loginFieldRules = {
  email: emailField,
  password: requiredText('Password is required'),
}

export const LoginForm = z.object({
  email: loginFieldRules.email,
  password: loginFieldRules.password,
  rememberMe: z.boolean(),
})
export type LoginForm = z.infer<typeof LoginForm>

export const loginFormDefaults: LoginForm = { email: '', password: '', rememberMe: false }

export const signUpFieldRules = {
  firstName: requiredName('First name is required'),
  lastName: requiredName('Last name is required'),
  email: emailField,
  country: requiredText('Country is required'),
  password: passwordField,
  confirmPassword: requiredText('Please confirm your password'),
}

export const passwordMismatchMessage = 'Passwords do not match'

export const SignUpForm = z
  .object({
    firstName: signUpFieldRules.firstName,
    lastName: signUpFieldRules.lastName,
    name: z.string(),
    email: signUpFieldRules.email,
    country: signUpFieldRules.country,
    password: signUpFieldRules.password,
    confirmPassword: signUpFieldRules.confirmPassword,
  })
  .refine((values) => values.password === values.confirmPassword, {
    message: passwordMismatchMessage,
    path: ['confirmPassword'],
  })
export type SignUpForm = z.infer<typeof SignUpForm>

export const signUpFormDefaults: SignUpForm = {
  firstName: '',
  lastName: '',
  name: '',
  email: '',
  country: '',
  password: '',
  confirmPassword: '',
}

/** The full name the sign-up sends: first and last name, trimmed. */
export function fullNameOf(values: Pick<SignUpForm, 'firstName' | 'lastName'>): string {
  return `${values.firstName} ${values.lastName}`.trim()
}

export const ForgotPasswordForm = z.object({ email: emailField })
export type ForgotPasswordForm = z.infer<typeof ForgotPasswordForm>

/** The text of a field error as the form library hands it over. */
export function formErrorText(error: unknown): string {
  if (error === null || error === undefined) return ''
  if (typeof error === 'string') return error
  if (typeof error === 'object' && 'message' in error && typeof error.message === 'string') return error.message
  return String(error)
}
