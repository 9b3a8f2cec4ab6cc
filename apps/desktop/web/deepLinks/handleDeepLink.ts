import type { TFunction } from 'i18next'
import { toast } from 'sonner'
import { warnIfSignInNotRemembered } from '../auth'
import { loginWithMagicLink } from '../core/auth/api/authApi'
import { createLogger } from '../core/logger'
import type { User } from '../core/records'
import { describeDeepLink, type DeepLinkTarget } from './deepLinks'

const log = createLogger('DeepLinkHandler')

export type DeepLinkNavigate = (to: { to: string; params?: Record<string, string> }) => unknown

export interface DeepLinkContext {
  navigate: DeepLinkNavigate
  setAuth: (user: User, accessToken: string) => void
  isAuthenticated: boolean
  t: TFunction
  /** Asks the signed-in user whether a sign-in link may replace their session. */
  confirmSignInOver: () => Promise<boolean>
}

/** What became of a link: "done" links are not acted on again in this page's life. */
export type DeepLinkOutcome = 'done' | 'waiting'

export async function handleDeepLink(target: DeepLinkTarget, context: DeepLinkContext): Promise<DeepLinkOutcome> {
  const { navigate, setAuth, isAuthenticated, t } = context
  switch (target.type) {
    case 'session':
      if (!isAuthenticated) {
        toast.info(t('toast.loginToOpenSession'))
        await navigate({ to: '/' })
        // Opens once somebody signs in.
        return 'waiting'
      }
      await navigate({ to: '/session/$sessionId', params: { sessionId: target.sessionId } })
      return 'done'
    case 'magic-link': {
      if (isAuthenticated && !(await context.confirmSignInOver())) {
        log.info('Sign-in link declined by the signed-in user')
        return 'done'
      }
      try {
        const answer = await loginWithMagicLink(target.token)
        setAuth(answer.self, answer.accessToken)
        toast.success(t('toast.welcomeBack'))
        warnIfSignInNotRemembered(true, t)
        await navigate({ to: '/dashboard' })
      } catch (error) {
        log.warn('Magic link login failed', error)
        toast.error(t('toast.magicLinkFailed'))
        await navigate({ to: '/login' })
      }
      return 'done'
    }
    case 'unknown':
      log.warn(`Received deep link with unknown shape: ${describeDeepLink(target.url)}`)
      return 'done'
  }
}
