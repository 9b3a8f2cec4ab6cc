import type { SectionTable } from '../../localeTable'

export const offline: SectionTable<'offline'> = {
  message: 'Sin conexión. Algunas funciones podrían no estar disponibles hasta que vuelvas a conectarte.',
  reconnected: '¡Vuelves a estar en línea!',
}
