import type { SectionOverrides } from '../../localeTable'

export const captioner: SectionOverrides<'captioner'> = {
  uploadingFinalising: 'Finalising…',
}
