import { routeTitle } from './routeTitle'
import { titleBar } from './titleBar'
import { common } from './common'
import { nav } from './nav'
import { download } from './download'
import { auth } from './auth'
import { offline } from './offline'
import { toast } from './toast'
import { search } from './search'

// The base table: its keys are the key set of every locale, in table order.
export const enUS = {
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
