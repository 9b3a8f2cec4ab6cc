export const titleBar = {
  label: 'Application title bar',
  back: 'Go back',
  forward: 'Go forward',
  history: 'Navigation history',
  recentlyVisited: 'Recently visited',
  minimize: 'Minimize',
  maximize: 'Maximize',
  restore: 'Restore',
  close: 'Close',
}
