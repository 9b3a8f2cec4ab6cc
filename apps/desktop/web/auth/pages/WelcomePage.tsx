import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { WelcomeView } from '../forms/WelcomeView'
import { useDocumentTitle } from './useDocumentTitle'

export function WelcomePage() {
  const { t } = useTranslation()
  useDocumentTitle('Talvane')
  return (
    <WelcomeView
      loginSlot={<Link to="/login">{t('auth.logIn')}</Link>}
      signUpSlot={<Link to="/signup">{t('auth.signUp')}</Link>}
    />
  )
}
