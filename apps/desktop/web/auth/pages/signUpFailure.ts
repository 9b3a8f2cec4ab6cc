import { ApiError } from '../../core/http'

/** The server refuses a new account for an e-mail that already has one with 409 Conflict. */
export function isEmailTaken(error: unknown): boolean {
  return error instanceof ApiError && error.status === 409
}
