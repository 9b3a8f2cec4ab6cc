import { ApiError } from '../../core/http'

// Fixed English, as the server's own texts are.
const passwordTexts = {
  wrongCurrent: 'Your current password is incorrect.',
  weakNew: "The new password doesn't meet the requirements.",
  tooMany: 'Too many attempts. Please wait and try again.',
}

/** The server's own text of a failed call: the body's `message`, else its `error`. */
export function serverErrorText(error: ApiError): string | null {
  const body = error.body
  if (typeof body !== 'object' || body === null) return null
  const { message, error: code } = body as { message?: unknown; error?: unknown }
  if (typeof message === 'string' && message !== '') return message
  if (typeof code === 'string' && code !== '') return code
  return null
}

/**
 * What the settings dialog is told when a password change fails. A wrong current
 * password is a refusal of the form, never a failed sign-in: the server answers 403,
 * which the HTTP client passes through without refreshing or signing out.
 */
export function passwordChangeError(error: unknown): unknown {
  if (!(error instanceof ApiError)) return error
  const text = serverErrorText(error)
  if (text !== null) return new Error(text)
  if (error.status === 401 || error.status === 403) return new Error(passwordTexts.wrongCurrent)
  if (error.status === 400) return new Error(passwordTexts.weakNew)
  if (error.status === 429) return new Error(passwordTexts.tooMany)
  return error
}

export function locationUpdateError(error: unknown): unknown {
  if (!(error instanceof ApiError)) return error
  const text = serverErrorText(error)
  return text === null ? error : new Error(text)
}
