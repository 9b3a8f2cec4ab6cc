import { useEffect } from 'react'

/** Sets the window title while the page is shown; the next page sets its own. */
export function useDocumentTitle(title: string): void {
  useEffect(() => {
    document.title = title
  }, [title])
}
