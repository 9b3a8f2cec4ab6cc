import type { SectionOverrides } from '../../localeTable'

export const upload: SectionOverrides<'upload'> = {
  finalising: 'Finalising...',
}
