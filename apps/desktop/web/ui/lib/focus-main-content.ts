export const mainContentId = 'main-content'

export function focusMainContent(): boolean {
  if (typeof document === 'undefined') return false
  const main = document.getElementById(mainContentId)
  if (!main) return false
  main.focus()
  return document.activeElement === main
}
