// The guest pages (welcome, sign-in, sign-up, magic link) and the signed-in user's sign-out.
export { LoginPage } from './pages/LoginPage'
export { MagicLinkPage } from './pages/MagicLinkPage'
export { SignUpPage } from './pages/SignUpPage'
export { warnIfSignInNotRemembered } from './pages/unrememberedSignIn'
export { WelcomePage } from './pages/WelcomePage'
export { useSignOut, type SignOut } from './signOut/useSignOut'
export { PasswordVisibilityToggle } from './components/PasswordVisibilityToggle'
export { signUpCountries, type SignUpCountry } from './pages/authSettings'
