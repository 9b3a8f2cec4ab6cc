import type { SectionTable } from '../../localeTable'

export const download: SectionTable<'download'> = {
  title: 'Talvane',
  subtitle: 'Disfruta de la experiencia de escritorio',
  button: 'Descargar',
  dismiss: 'Cerrar el aviso de descarga de la aplicación de escritorio',
}
