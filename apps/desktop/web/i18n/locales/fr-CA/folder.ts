import type { SectionOverrides } from '../../localeTable'

export const folder: SectionOverrides<'folder'> = {
  share: {
    bulkInviteTooManyRows:
      'Vous pouvez inviter jusqu’à {{max}} étudiants à la fois. Divisez la liste en fichiers plus petits et téléversez-les un par un.',
    bulkInviteErrorInvalidEmail: 'Adresse courriel invalide',
    bulkInviteErrorDuplicateEmail: 'Adresse courriel en double dans le fichier',
  },
}
