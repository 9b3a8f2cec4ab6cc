import type { SectionOverrides } from '../../localeTable'

export const auth: SectionOverrides<'auth'> = {
  orgQuestion: 'Are you part of an organisation that are paying for your account?',
}
