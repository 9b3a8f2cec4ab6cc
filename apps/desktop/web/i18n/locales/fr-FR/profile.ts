import type { SectionTable } from '../../localeTable'

export const profile: SectionTable<'profile'> = {
  title: 'Profil',
  account: 'Compte',
  email: 'Adresse électronique',
  firstName: 'Prénom',
  lastName: 'Nom',
  location: 'Lieu',
  memberSince: 'Membre depuis',
}
