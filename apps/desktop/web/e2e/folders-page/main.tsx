// Signs in with the account named in the address, then holds the share dialog of one folder
// open with the real folder, people and access calls.
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './folders-page.css'
import '../../i18n'
import { login } from '../../core/auth'
import { setApiBaseUrl } from '../../core/http'
import { ShareOwner } from '../../folders/testing/ShareOwner'

const params = new URLSearchParams(location.search)
const setting = (name: string) => {
  const value = params.get(name)
  if (!value) throw new Error(`The page needs ?${name}=`)
  return value
}

async function start() {
  setApiBaseUrl(setting('api'))
  await login(setting('email'), setting('password'), true)
  const root = document.getElementById('root')
  if (!root) throw new Error('The page has no #root element')
  createRoot(root).render(
    <StrictMode>
      <main>
        <ShareOwner folderId={setting('folder')} />
      </main>
    </StrictMode>,
  )
}

void start()
