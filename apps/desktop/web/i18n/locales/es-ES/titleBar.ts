import type { SectionTable } from '../../localeTable'

export const titleBar: SectionTable<'titleBar'> = {
  label: 'Barra de título de la aplicación',
  back: 'Atrás',
  forward: 'Adelante',
  history: 'Historial de navegación',
  recentlyVisited: 'Visitados recientemente',
  minimize: 'Minimizar',
  maximize: 'Maximizar',
  restore: 'Restaurar',
  close: 'Cerrar',
}
