import type { TFunction } from 'i18next'
import { i18nInstance } from '../../i18n'
import { ApiError } from '../../core/http'
import { invalidCredentialsMessage } from './errorLines'

export type SignInFailure = 'credentials' | 'unreachable' | 'server'

/** Only a refusal of the credentials is reported as wrong credentials. */
export function classifySignInFailure(error: unknown): SignInFailure {
  if (error instanceof ApiError) {
    if (
      error.status === 400 ||
      error.status === 401 ||
      error.status === 403 ||
      error.status === 404 ||
      error.status === 422
    )
      return 'credentials'
    return 'server'
  }
  // fetch rejects with a TypeError when nothing answers; anything else (an answer we cannot read) is the server's.
  return error instanceof TypeError ? 'unreachable' : 'server'
}

/** The page's error line for a failure, in the display language (`t` of the page, or the runtime's). */
export function signInFailureMessage(failure: SignInFailure, t: TFunction = i18nInstance.t): string {
  if (failure === 'credentials') return invalidCredentialsMessage
  return failure === 'unreachable' ? t('auth.serverUnreachable') : t('auth.serverSignInFailed')
}
