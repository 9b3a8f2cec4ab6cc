import { describe, expect, it } from 'vitest'
import { ApiError } from '../../core/http'
import { routeTitleKey } from '../titlebar/routeTitles'
import { locationUpdateError, passwordChangeError } from './accountChanges'
import { isFullWidthRoute, mainAreaLabelKey, noteTakerRedirect, pageMaxWidth } from './mainArea'
import { sessionExpiryAction, sessionExpiryWarning } from './sessionExpiry'

describe('session expiry', () => {
  it.each([
    [null, false, { kind: 'nothing' }],
    [0, false, { kind: 'expired' }],
    [-1, true, { kind: 'expired' }],
    [300_000, false, { kind: 'warn', minutes: 5 }],
    [270_000, false, { kind: 'warn', minutes: 5 }],
    [40_000, false, { kind: 'warn', minutes: 1 }],
    [1, false, { kind: 'warn', minutes: 1 }],
    [270_000, true, { kind: 'nothing' }],
    [300_001, false, { kind: 'rearm' }],
    [300_001, true, { kind: 'rearm' }],
  ])('%s ms left, warned %s: %j', (left, warned, expected) => {
    expect(sessionExpiryAction(left, warned)).toEqual(expected)
  })

  it('speaks of minutes in the plural except for one', () => {
    expect(sessionExpiryWarning(5)).toBe('Your session expires in 5 minutes. Save your work to avoid losing progress.')
    expect(sessionExpiryWarning(1)).toBe('Your session expires in 1 minute. Save your work to avoid losing progress.')
  })
})

describe('password and country errors', () => {
  const message = (value: unknown) => (value instanceof ApiError ? value : (value as Error).message)
  const plain = new Error('offline')
  const unmapped = new ApiError(500, null)

  it.each<[string, unknown, unknown]>([
    [
      'the server’s message wins over the status',
      new ApiError(400, { message: 'Use twelve characters.' }),
      'Use twelve characters.',
    ],
    ['then its error', new ApiError(403, { error: 'Nope' }), 'Nope'],
    ['a wrong current password', new ApiError(403, null), 'Your current password is incorrect.'],
    ['an expired sign-in', new ApiError(401, { status: 'error' }), 'Your current password is incorrect.'],
    ['a weak new password', new ApiError(400, null), "The new password doesn't meet the requirements."],
    ['too many attempts', new ApiError(429, {}), 'Too many attempts. Please wait and try again.'],
    [
      'markup stays text',
      new ApiError(403, { message: '<img src=x onerror=alert(1)>' }),
      '<img src=x onerror=alert(1)>',
    ],
    ['another status passes unchanged', unmapped, unmapped],
    ['a failure without a status passes unchanged', plain, plain],
  ])('password: %s', (_name, error, expected) => {
    const mapped = passwordChangeError(error)
    expect(expected instanceof Error ? mapped : message(mapped)).toBe(expected)
  })

  it.each<[string, unknown, unknown]>([
    [
      'the server’s message',
      new ApiError(400, { message: 'Choose one of the listed countries.' }),
      'Choose one of the listed countries.',
    ],
    ['a bare status passes unchanged', unmapped, unmapped],
    ['another failure passes unchanged', plain, plain],
  ])('country: %s', (_name, error, expected) => {
    const mapped = locationUpdateError(error)
    expect(expected instanceof Error ? mapped : message(mapped)).toBe(expected)
  })
})

describe('pages and their frame', () => {
  it.each([
    ['/dashboard', 'routeTitle.dashboard', 'nav.dashboard'],
    ['/record', 'routeTitle.record', 'nav.audioRecording'],
    ['/notetaker-dashboard', 'routeTitle.assignedSessions', 'noteTaker.assignedSessions'],
    ['/session/abc', 'routeTitle.session', 'nav.session'],
    ['/folder/f1', 'routeTitle.folder', 'nav.folder'],
    ['/sessions', 'routeTitle.app', 'nav.brandName'],
    ['/dashboard/extra', 'routeTitle.app', 'nav.brandName'],
    ['/toString', 'routeTitle.app', 'nav.brandName'],
  ])('%s is titled %s and its main area %s', (pathname, title, label) => {
    expect(routeTitleKey(pathname)).toBe(title)
    expect(mainAreaLabelKey(pathname)).toBe(label)
  })

  it.each([
    ['/dashboard', 320, false, 1600],
    ['/dashboard', 320, true, 1848],
    ['/archive', 600, false, 1320],
    ['/record', 320, false, null],
    ['/session/abc', 320, false, null],
    ['/captioner/x/review', 320, false, null],
    ['/upload', 320, false, null],
  ])('%s beside a %s px sidebar (collapsed %s) is at most %s px wide', (pathname, width, collapsed, expected) => {
    expect(pageMaxWidth(pathname, width, collapsed)).toBe(expected)
    expect(isFullWidthRoute(pathname)).toBe(expected === null)
  })

  it.each([
    ['/notetaker-dashboard', null],
    ['/session/abc', null],
    ['/captioner/xyz', null],
    ['/captioner/xyz/review', null],
    ['/session', null],
    ['/sessions', '/notetaker-dashboard'],
    ['/archive', '/notetaker-dashboard'],
    ['/dashboard', '/notetaker-dashboard'],
    ['/notetaker-dashboardx', '/notetaker-dashboard'],
  ])('a note-taker on %s goes to %s', (pathname, expected) => {
    expect(noteTakerRedirect(pathname)).toBe(expected)
  })
})
