import type { LocaleOverrides } from '../../localeTable'
import { nav } from './nav'
import { toast } from './toast'

// Changes from es-ES only.
export const esUS: LocaleOverrides = {
  nav,
  toast,
}
