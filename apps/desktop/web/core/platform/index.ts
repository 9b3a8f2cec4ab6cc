export { detectDesktop, detectMac, isDesktop, isMac, isWindowsDesktop } from './platform'
