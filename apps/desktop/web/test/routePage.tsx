// A page of the app shown through the whole route tree, as the window shows it.
import { RouterProvider, createMemoryHistory, type AnyRouter } from '@tanstack/react-router'
import { render } from '@testing-library/react'
import { Toaster } from 'sonner'
import { createAppRouter } from '../app/routes/routeTree'
import { setLogThreshold } from '../core/logger'
import { useFolderStore } from '../folders'
import { useSessionStore } from '../sessions'
import { TooltipProvider } from '../ui'
import { installLayoutStubs } from './render'

/** A router shown with the tooltip provider and a toaster, as the app root gives them. */
export function showRouter<R extends AnyRouter>(router: R): R {
  render(
    <TooltipProvider>
      <RouterProvider router={router} />
      <Toaster />
    </TooltipProvider>,
  )
  return router
}

/** The whole app opened at the path; gives its router. */
export function openAppAt(path: string) {
  return showRouter(createAppRouter({ history: createMemoryHistory({ initialEntries: [path] }) }))
}

/** Before a page test: the layout stubs, a silent log, and the session and folder lists empty. */
export function freshListPage(): void {
  installLayoutStubs()
  setLogThreshold('silent')
  useFolderStore.getState().reset()
  useSessionStore.getState().reset()
}
