import { ApiError } from '../../http'

export const invalidCredentialsMessage = 'Invalid email or password. Please try again.'
export const serverUnreachableMessage = 'Could not reach the server. Check your connection and try again.'
export const serverFailedMessage = 'The server could not sign you in right now. Please try again later.'

export type SignInFailure = 'credentials' | 'unreachable' | 'server'

/** Only a refusal of the credentials is reported as wrong credentials. */
export function classifySignInFailure(error: unknown): SignInFailure {
  if (error instanceof ApiError) {
    if (error.status === 400 || error.status === 401 || error.status === 403 || error.status === 404 || error.status === 422)
      return 'credentials'
    return 'server'
  }
  // fetch rejects with a TypeError when nothing answers; anything else (an answer we cannot read) is the server's.
  return error instanceof TypeError ? 'unreachable' : 'server'
}

export function signInFailureMessage(failure: SignInFailure): string {
  if (failure === 'credentials') return invalidCredentialsMessage
  return failure === 'unreachable' ? serverUnreachableMessage : serverFailedMessage
}
