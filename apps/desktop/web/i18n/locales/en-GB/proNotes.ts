import type { SectionOverrides } from '../../localeTable'

export const proNotes: SectionOverrides<'proNotes'> = {
  paidByOrganisation: 'Paid by Organisation',
  paidByOrganisationDescription:
    "You won't need to make any payment as it has already been handled by your organisation.",
  setByOrganisation: 'set by your organisation',
}
