import { hostBridgeGlobalNames } from '../host/globalNames'

export function detectDesktop(win: object | undefined): boolean {
  if (win === undefined) return false
  const globals = win as Record<string, unknown>
  return hostBridgeGlobalNames.some((name) => globals[name] != null)
}

const applePlatform = /Mac|iPhone|iPad|iPod/i

export function detectMac(nav: { platform?: string; userAgent?: string } | undefined): boolean {
  if (nav === undefined) return false
  const text = nav.platform ? nav.platform : (nav.userAgent ?? '')
  return applePlatform.test(text)
}

export const isDesktop: boolean = detectDesktop(typeof window === 'undefined' ? undefined : window)
export const isMac: boolean = detectMac(typeof navigator === 'undefined' ? undefined : navigator)
export const isWindowsDesktop: boolean = isDesktop && !isMac
