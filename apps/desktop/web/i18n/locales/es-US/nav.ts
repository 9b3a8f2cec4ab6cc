import type { SectionOverrides } from '../../localeTable'

export const nav: SectionOverrides<'nav'> = {
  uploadFilesSub: 'Audio, video o PDF',
}
