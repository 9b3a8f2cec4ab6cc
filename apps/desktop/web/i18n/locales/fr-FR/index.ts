import type { LocaleTable } from '../../localeTable'
import { routeTitle } from './routeTitle'
import { titleBar } from './titleBar'
import { common } from './common'
import { noteTaker } from './noteTaker'
import { noteStatus } from './noteStatus'
import { nav } from './nav'
import { download } from './download'
import { auth } from './auth'
import { dashboard } from './dashboard'
import { archive } from './archive'
import { folder } from './folder'
import { rename } from './rename'
import { profile } from './profile'
import { recording } from './recording'
import { upload } from './upload'
import { session } from './session'
import { proNotes } from './proNotes'
import { aiTools } from './aiTools'
import { editor } from './editor'
import { settings } from './settings'
import { offline } from './offline'
import { recovery } from './recovery'
import { supplementary } from './supplementary'
import { toast } from './toast'
import { search } from './search'
import { onboarding } from './onboarding'
import { podium } from './podium'
import { captioner } from './captioner'
import { guestCaption } from './guestCaption'

export const frFR: LocaleTable = {
  routeTitle,
  titleBar,
  common,
  noteTaker,
  noteStatus,
  nav,
  download,
  auth,
  dashboard,
  archive,
  folder,
  rename,
  profile,
  recording,
  upload,
  session,
  proNotes,
  aiTools,
  editor,
  settings,
  offline,
  recovery,
  supplementary,
  toast,
  search,
  onboarding,
  podium,
  captioner,
  guestCaption,
}
