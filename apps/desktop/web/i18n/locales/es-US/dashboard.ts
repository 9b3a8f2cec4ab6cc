import type { SectionOverrides } from '../../localeTable'

export const dashboard: SectionOverrides<'dashboard'> = {
  uploadSub: 'Audio, video o PDF',
}
