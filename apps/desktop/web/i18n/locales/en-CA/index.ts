import type { LocaleOverrides } from '../../localeTable'
import { titleBar } from './titleBar'
import { nav } from './nav'
import { auth } from './auth'
import { dashboard } from './dashboard'
import { folder } from './folder'
import { upload } from './upload'
import { session } from './session'
import { proNotes } from './proNotes'
import { editor } from './editor'
import { settings } from './settings'
import { onboarding } from './onboarding'
import { captioner } from './captioner'
import { guestCaption } from './guestCaption'

// Changes from en-US only.
export const enCA: LocaleOverrides = {
  titleBar,
  nav,
  auth,
  dashboard,
  folder,
  upload,
  session,
  proNotes,
  editor,
  settings,
  onboarding,
  captioner,
  guestCaption,
}
