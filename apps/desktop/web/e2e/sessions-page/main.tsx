// Signs in with the account named in the address, then shows the all-sessions view over the
// real session store, ten sessions to a server page.
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './sessions-page.css'
import '../../i18n'
import { login } from '../../core/auth'
import { setApiBaseUrl } from '../../core/http'
import { AllSessionsHost } from '../../folders/testing/AllSessionsHost'
import { useSessionStore } from '../../sessions'

const params = new URLSearchParams(location.search)
const setting = (name: string) => {
  const value = params.get(name)
  if (!value) throw new Error(`The page needs ?${name}=`)
  return value
}

async function start() {
  setApiBaseUrl(setting('api'))
  await login(setting('email'), setting('password'), true)
  useSessionStore.setState({ perPage: Number(setting('perPage')) })
  const root = document.getElementById('root')
  if (!root) throw new Error('The page has no #root element')
  createRoot(root).render(
    <StrictMode>
      <main>
        <AllSessionsHost />
      </main>
    </StrictMode>,
  )
}

void start()
