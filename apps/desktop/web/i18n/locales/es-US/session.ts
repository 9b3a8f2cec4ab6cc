import type { SectionOverrides } from '../../localeTable'

export const session: SectionOverrides<'session'> = {
  mediaTypeVideo: 'Video',
}
