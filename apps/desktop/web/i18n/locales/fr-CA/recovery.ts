import type { SectionOverrides } from '../../localeTable'

export const recovery: SectionOverrides<'recovery'> = {
  uploadingPercent: 'Téléversement {{percent}}%',
  uploadProgress: 'Progression du téléversement',
}
