import type { LocaleOverrides } from '../../localeTable'
import { titleBar } from './titleBar'
import { nav } from './nav'
import { auth } from './auth'

// Changes from en-US only.
export const enCA: LocaleOverrides = {
  titleBar,
  nav,
  auth,
}
