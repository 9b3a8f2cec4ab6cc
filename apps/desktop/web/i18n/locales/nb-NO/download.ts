import type { SectionTable } from '../../localeTable'

export const download: SectionTable<'download'> = {
  title: 'Talvane',
  subtitle: 'Få skrivebordsopplevelsen',
  button: 'Last ned',
  dismiss: 'Lukk forslaget om å laste ned skrivebordsappen',
}
