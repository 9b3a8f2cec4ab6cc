import type { SectionTable } from '../../localeTable'

export const supplementary: SectionTable<'supplementary'> = {
  title: 'Documents complémentaires',
  dropZone: 'Glissez-déposez des fichiers ici',
  remaining: '{{count}} emplacement restant',
  remaining_other: '{{count}} emplacements restants',
  limitReached: 'Limite de 5 fichiers complémentaires atteinte',
  blockedType: 'Les fichiers audio et vidéo ne peuvent pas être ajoutés comme documents complémentaires',
  uploading: 'Importation...',
  uploadingPart: 'Importation de la partie {{current}} sur {{total}}',
  uploaded: '« {{name}} » importé',
  uploadFailed: 'Impossible d’importer « {{name}} »',
  deleted: 'Fichier supprimé',
  deleteFailed: 'Impossible de supprimer le fichier',
  downloadFailed: 'Impossible de télécharger le fichier',
  selectFile: 'Sélectionner un fichier complémentaire',
  chooseFile: 'Choisir un fichier',
  files: 'Fichiers',
  download: 'Télécharger',
  delete: 'Supprimer',
}
