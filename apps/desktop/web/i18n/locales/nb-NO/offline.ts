import type { SectionTable } from '../../localeTable'

export const offline: SectionTable<'offline'> = {
  message: 'Du er frakoblet. Noen funksjoner er kanskje ikke tilgjengelige før du kobler til igjen.',
  reconnected: 'Du er tilkoblet igjen!',
}
