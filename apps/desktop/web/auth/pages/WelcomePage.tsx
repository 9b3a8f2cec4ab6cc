import { Link } from '@tanstack/react-router'
import { WelcomeView } from '../forms/WelcomeView'
import { useDocumentTitle } from './useDocumentTitle'

export function WelcomePage() {
  useDocumentTitle('Talvane')
  return <WelcomeView loginSlot={<Link to="/login">Log in</Link>} signUpSlot={<Link to="/signup">Sign up</Link>} />
}
