import type { SectionOverrides } from '../../localeTable'

export const titleBar: SectionOverrides<'titleBar'> = {
  minimize: 'Minimise',
  maximize: 'Maximise',
}
