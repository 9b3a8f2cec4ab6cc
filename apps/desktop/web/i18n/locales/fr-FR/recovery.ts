import type { SectionTable } from '../../localeTable'

export const recovery: SectionTable<'recovery'> = {
  title: 'Récupération de sessions',
  description:
    'Ces sessions ont été interrompues avant la fin de leur envoi. Vous pouvez les récupérer ou supprimer les données en cache.',
  uploadingPercent: 'Envoi {{percent}}\u00a0%',
  recoverSession: 'Récupérer « {{title}} »',
  discardSession: 'Supprimer « {{title}} »',
  resumeSession: 'Reprendre « {{title}} »',
  searchPlaceholder: 'Rechercher dans la récupération...',
  emptyTitle: 'Aucune session à récupérer',
  emptyDescription: 'Les sessions interrompues en cours d’envoi apparaîtront ici.',
  discardConfirmTitle: 'Supprimer la session\u00a0?',
  discardConfirmMessage:
    'Les données d’enregistrement en cache seront définitivement supprimées. Cette action est irréversible.',
  discardAllTitle: 'Supprimer toutes les sessions\u00a0?',
  discardSelectedTitle: 'Supprimer les sessions sélectionnées\u00a0?',
  discardAllMessage:
    'Toutes les données d’enregistrement en cache seront définitivement supprimées. Cette action est irréversible.',
  confirmYes: 'Oui, supprimer',
  confirmNo: 'Annuler',
  session: 'Session',
  cached: 'En cache',
  recover: 'Récupérer',
  uploadProgress: 'Progression de l’envoi',
  discard: 'Supprimer',
  discardAll: 'Tout supprimer',
  resume: 'Reprendre',
  actions: 'Actions',
}
