import { afterEach, beforeEach, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from '../../core/host/testing/fakeHostBridge'
import { sampleTokens } from '../../core/records/testRecords'

let bridge: FakeHostBridge

beforeEach(() => {
  bridge = installFakeHostBridge()
})

afterEach(() => {
  bridge.uninstall()
  vi.restoreAllMocks()
})

it.each([
  { remember: true, secretStore: false, warned: true },
  { remember: true, secretStore: true, warned: false },
  { remember: false, secretStore: false, warned: false },
])(
  'in the desktop app, a sign-in with remember $remember and a secret store $secretStore warns: $warned',
  async ({ remember, secretStore, warned }) => {
    // A fresh start of the program inside the host, with its own copy of every module.
    vi.resetModules()
    const { toast } = await import('sonner')
    const { saveTokens } = await import('../../core/auth/tokens')
    const { warnIfSignInNotRemembered } = await import('./unrememberedSignIn')
    const warning = vi.spyOn(toast, 'warning').mockImplementation(() => 0)
    bridge.secretsAvailable = secretStore
    await saveTokens(
      {
        accessToken: sampleTokens.accessToken,
        accessTokenExpiresAt: sampleTokens.accessTokenExpiresAt,
        refreshToken: sampleTokens.refreshToken,
        refreshTokenExpiresAt: sampleTokens.refreshTokenExpiresAt,
      },
      remember,
    )
    warnIfSignInNotRemembered(remember, ((key: string) => `text of ${key}`) as never)
    expect(warning.mock.calls).toEqual(warned ? [['text of toast.signInNotRemembered']] : [])
  },
)
