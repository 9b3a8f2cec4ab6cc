import type { SectionTable } from '../../localeTable'

export const rename: SectionTable<'rename'> = {
  title: 'Cambiar nombre: {{type}}',
  nameLabel: 'Nombre',
  nameRequired: 'El nombre es obligatorio.',
  error: 'Error al cambiar el nombre. Inténtalo de nuevo.',
  description: 'Pon un nombre nuevo: {{type}}.',
}
