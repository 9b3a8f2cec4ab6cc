import type { SectionTable } from '../../localeTable'

export const profile: SectionTable<'profile'> = {
  title: 'Perfil',
  account: 'Cuenta',
  email: 'Correo electrónico',
  firstName: 'Nombre',
  lastName: 'Apellidos',
  location: 'Ubicación',
  memberSince: 'Miembro desde',
}
