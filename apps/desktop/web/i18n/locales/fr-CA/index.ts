import type { LocaleOverrides } from '../../localeTable'
import { folder } from './folder'
import { recording } from './recording'
import { recovery } from './recovery'

// Changes from fr-FR only.
export const frCA: LocaleOverrides = {
  folder,
  recording,
  recovery,
}
