/** The host opens the page as /index.html; the routes know it as "/". */
export function normaliseEntryPath(location: Location, history: History): void {
  if (location.pathname !== '/index.html') return
  history.replaceState(history.state, '', `/${location.search}${location.hash}`)
}
