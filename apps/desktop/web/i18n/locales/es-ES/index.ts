import type { LocaleTable } from '../../localeTable'
import { routeTitle } from './routeTitle'
import { titleBar } from './titleBar'
import { common } from './common'
import { nav } from './nav'
import { download } from './download'
import { auth } from './auth'
import { offline } from './offline'
import { toast } from './toast'
import { search } from './search'

export const esES: LocaleTable = {
  routeTitle,
  titleBar,
  common,
  nav,
  download,
  auth,
  offline,
  toast,
  search,
}
