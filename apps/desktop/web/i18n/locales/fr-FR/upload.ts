import type { SectionTable } from '../../localeTable'

export const upload: SectionTable<'upload'> = {
  dropZoneTitle: 'Glissez-déposez ou joignez votre fichier',
  dropZoneDescription:
    'Importez votre enregistrement audio pour le faire transcrire, ou un document ou un fichier vidéo.',
  supportedFormats: 'Formats de fichier pris en charge\u00a0: {{formats}}',
  unsupportedType: 'Type de fichier « {{ext}} » non pris en charge. Formats pris en charge\u00a0: {{formats}}',
  selectFile: 'Sélectionner le fichier à importer',
  sessionTitle: 'Importer une session',
  fileNamePlaceholder: 'Saisissez un nom de fichier...',
  sessionTitleLabel: 'Titre de la session',
  sessionTitlePlaceholder: 'Saisissez un titre de session...',
  disclaimer:
    'Veuillez donner un titre à votre session. Votre fichier sera importé en toute sécurité dans votre compte Talvane.',
  uploadError: 'Échec de l’importation. Veuillez réessayer.',
  hangTight: 'Encore un instant\u00a0!',
  uploading: 'Votre fichier est en cours d’importation.',
  keepOpen: 'Gardez l’application ouverte quelques instants.',
  finalising: 'Finalisation...',
  uploadingPart: 'Importation de la partie {{current}} sur {{total}}',
  transcribing: 'Veuillez patienter pendant que nous préparons votre transcription.',
  transcribeNotify: 'Nous vous préviendrons dès qu’elle sera prête.',
  transcribeClose: 'Vous pouvez fermer l’application et revenir plus tard.',
  transcriptionFailedStatus: 'La transcription a échoué.',
  transcriptionTakingLongStatus:
    'La transcription prend plus de temps que prévu - votre fichier est toujours en cours de traitement.',
  chooseFile: 'Choisir un fichier',
  fileName: 'Nom du fichier',
  upload: 'Importer',
  goToDashboard: 'Aller au tableau de bord',
  fileUnreadable:
    'Impossible de lire ce fichier. Vérifiez qu’il s’agit d’un fichier audio ou vidéo complet, puis réessayez.',
}
