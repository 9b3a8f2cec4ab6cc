import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import { App } from '../App'
import { buildConfig } from '../../core/config'
import { setApiBaseUrl } from '../../core/http'

/** After the modules have loaded: the server's address, then the first render. */
export function startApp(rootElement: HTMLElement | null): void {
  // buildConfig has checked the required settings as it loaded; a missing one stopped us there.
  setApiBaseUrl(buildConfig.apiBaseUrl)
  if (!rootElement) throw new Error('The page has no #root element')
  createRoot(rootElement).render(
    <StrictMode>
      <App />
    </StrictMode>,
  )
}
