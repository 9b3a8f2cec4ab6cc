import type { LocaleOverrides } from '../../localeTable'
import { nav } from './nav'
import { dashboard } from './dashboard'
import { folder } from './folder'
import { recording } from './recording'
import { session } from './session'
import { editor } from './editor'
import { toast } from './toast'
import { podium } from './podium'

// Changes from es-ES only.
export const esUS: LocaleOverrides = {
  nav,
  dashboard,
  folder,
  recording,
  session,
  editor,
  toast,
  podium,
}
