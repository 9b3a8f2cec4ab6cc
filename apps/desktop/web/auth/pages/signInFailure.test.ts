import { describe, expect, it } from 'vitest'
import { ApiError } from '../../core/http'
import { classifySignInFailure, signInFailureMessage } from './signInFailure'

describe('sign-in failures', () => {
  it.each([
    [
      new ApiError(401, { message: 'Invalid email or password.' }),
      'credentials',
      'Invalid email or password. Please try again.',
    ],
    [new ApiError(400, null), 'credentials', 'Invalid email or password. Please try again.'],
    [new ApiError(500, null), 'server', 'The server could not sign you in right now. Please try again later.'],
    [new ApiError(503, null), 'server', 'The server could not sign you in right now. Please try again later.'],
    [
      new TypeError('Failed to fetch'),
      'unreachable',
      'Could not reach the server. Check your connection and try again.',
    ],
    [new Error('unreadable answer'), 'server', 'The server could not sign you in right now. Please try again later.'],
  ])('%s is %s', (error, kind, message) => {
    expect(classifySignInFailure(error)).toBe(kind)
    expect(signInFailureMessage(classifySignInFailure(error))).toBe(message)
  })
})
