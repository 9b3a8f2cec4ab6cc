import type { SectionTable } from '../../localeTable'

export const profile: SectionTable<'profile'> = {
  title: 'Profil',
  account: 'Konto',
  email: 'E-post',
  firstName: 'Fornavn',
  lastName: 'Etternavn',
  location: 'Sted',
  memberSince: 'Medlem siden',
}
