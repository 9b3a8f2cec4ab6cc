import './startup/normaliseEntry'
import '../index.css'
// Side effects, in this order: the translation runtime with the stored display language,
// then the auth store with its forced-sign-out listener.
import '../i18n'
import '../core/auth/store/AuthStore'
// The session store, the data generation and the prefetch cache join the sign-out wipe
// before anything can fill them.
import '../sessions'
import { startApp } from './startup/startApp'

startApp(document.getElementById('root'))
