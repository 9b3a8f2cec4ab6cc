import type { SectionTable } from '../../localeTable'

export const podium: SectionTable<'podium'> = {
  title: 'Configuration de l’appareil Podium',
  navLabel: 'Podium',
  standbyInfo:
    'Les sessions sont limitées à 3\u00a0heures\u00a0; au-delà, la session se termine automatiquement et l’enregistrement est traité.',
  phases: {
    STANDBY: 'Choisissez un appareil Podium pour commencer',
    PREPARE_PREVIEW: 'Connexion à l’aperçu',
    PREVIEWING: 'Aperçu en direct',
  },
  loading: {
    preparingPreview: 'Connexion au flux d’aperçu...',
    takingOver: 'Prise de contrôle — fin de l’enregistrement en cours…',
  },
  preview: {
    reconnecting: 'Nouvelle tentative de connexion…',
    recordingElsewhere:
      'Un autre utilisateur enregistre sur ce Podium. Démarrez l’enregistrement pour en prendre le contrôle.',
  },
  actions: {
    refreshing: 'Actualisation de la liste des caméras',
    refresh: 'Actualiser',
    proceed: 'Continuer',
    startRecording: 'Lancer l’enregistrement',
    stopRecording: 'Arrêter l’enregistrement',
    deleteRecording: 'Supprimer l’enregistrement',
    mutePreviewAudio: 'Couper le son de l’aperçu',
    unmutePreviewAudio: 'Rétablir le son de l’aperçu',
  },
  cameraList: {
    label: 'Appareils Podium disponibles',
    heading: 'Liste des appareils',
    loading: 'Chargement des appareils...',
    empty: 'Aucun appareil Podium trouvé.',
    recordingSince: 'Démarré il y a {{duration}}',
    yourSession: 'Votre session',
    columns: {
      name: 'Nom',
      status: 'Statut',
    },
    status: {
      online: 'En ligne',
      offline: 'Hors ligne',
      recording: 'Enregistrement',
      paused: 'En pause',
      needsAttention: 'Intervention requise',
    },
  },
  sessionTitle: {
    label: 'Titre de la session',
    placeholder: 'Généré automatiquement après le choix de l’appareil',
    resumingExisting: 'Reprise de votre session en cours — le titre ne peut pas être modifié ici.',
  },
  devices: {
    cameraLabel: 'Caméra',
    microphoneLabel: 'Microphone',
    cameraPlaceholder: 'Sélectionnez une caméra',
    microphonePlaceholder: 'Sélectionnez un microphone',
    cameraEmpty: 'Aucune caméra signalée',
    microphoneEmpty: 'Aucun microphone signalé',
  },
  stopwatch: {
    minutesElapsed_one: '{{count}} minute écoulée',
    minutesElapsed_other: '{{count}} minutes écoulées',
    fiveMinutesRemaining: 'Plus que cinq minutes avant la fin automatique de la session.',
  },
  errors: {
    cameraListFailed: 'Impossible de charger les appareils Podium.',
    previewFailed: 'Impossible de démarrer le flux d’aperçu.',
    previewConnect: 'Connexion au flux d’aperçu perdue.',
    deviceUpdateFailed: 'Impossible de changer d’appareil actif.',
    recordingStartFailed: 'Impossible de lancer l’enregistrement.',
    recordingStopFailed: 'Impossible d’arrêter l’enregistrement.',
    recordingPauseFailed: 'Impossible de mettre en pause ou de reprendre l’enregistrement.',
    recordingDiscardFailed: 'Impossible de supprimer l’enregistrement.',
    maxTimeReached:
      'Limite de durée atteinte à {{time}}. Enregistrement en pause. Terminez la session pour le sauvegarder.',
    maxTimeReachedResumeBlocked:
      'Limite de durée atteinte\u00a0: cet enregistrement ne peut pas reprendre. Terminez la session pour le sauvegarder.',
    permissionDenied: 'Vous n’avez pas l’autorisation d’accéder à la caméra de l’enseignant.',
    discardRestartFailed:
      'Enregistrement supprimé, mais l’aperçu n’a pas pu redémarrer. Réessayez depuis l’écran de configuration.',
    takeoverFailed: 'Impossible de prendre le contrôle du Podium. Veuillez réessayer.',
    releaseTimeout: 'Le Podium sauvegarde encore l’enregistrement précédent. Veuillez réessayer dans un instant.',
    resumeUnavailable: 'Cette session Podium ne peut plus être reprise.',
    devicePermission:
      'Le Podium ne peut pas enregistrer — l’accès à la caméra ou au microphone n’est pas accordé sur l’appareil.',
    deviceReported: 'Le Podium a rencontré un problème lors de la sauvegarde de votre enregistrement ({{stage}}).',
    deviceReportedWithDetail: 'Le Podium a signalé un problème ({{stage}})\u00a0: {{detail}}',
    deviceReportedUnknownStage: 'étape inconnue',
  },
  permission: {
    cameraBlocked:
      'Ce Podium ne peut pas enregistrer — l’accès à la caméra n’a pas été accordé sur l’appareil. Autorisez l’accès à la caméra et au microphone dans les Réglages Système du Mac du Podium.',
    microphoneBlocked:
      'Ce Podium ne peut pas enregistrer — l’accès au microphone n’a pas été accordé sur l’appareil. Autorisez l’accès à la caméra et au microphone dans les Réglages Système du Mac du Podium.',
  },
  watchdog: {
    offline: 'Connexion au Podium perdue — s’il est toujours alimenté, l’enregistrement continue sur l’appareil.',
    preemptedTitle: 'Contrôle du Podium repris',
    preempted:
      'Un autre utilisateur a pris le contrôle de ce Podium. Votre enregistrement jusqu’à ce moment est en cours de sauvegarde et apparaîtra dans vos sessions.',
    endedTitle: 'Enregistrement arrêté',
    ended: 'L’enregistrement a été arrêté sur le Podium.',
  },
  processingDialog: {
    title: 'Enregistrement en cours de traitement',
    body: 'Votre enregistrement apparaîtra dans vos sessions dès que l’appareil Podium aura terminé l’envoi.',
  },
  confirmations: {
    endSession: 'Voulez-vous vraiment terminer cette session\u00a0?',
    discardRecording: 'Voulez-vous vraiment supprimer définitivement cet enregistrement\u00a0?',
    leavePage: 'Enregistrement en cours. Si vous quittez cette page, l’enregistrement prendra fin.',
    endSessionTitle: 'Terminer la session\u00a0?',
    endSessionConfirm: 'Terminer la session',
    discardRecordingTitle: 'Supprimer l’enregistrement\u00a0?',
    discardRecordingConfirm: 'Supprimer',
    preemptTitle: 'Prendre le contrôle de ce Podium\u00a0?',
    preemptDescription:
      '{{name}} est en train d’enregistrer. La prise de contrôle arrêtera et sauvegardera cet enregistrement. Vous pourrez ensuite lancer l’aperçu puis votre propre enregistrement.',
    preemptThisDevice: 'Ce Podium',
    preemptTypePrompt: 'Saisissez le nom du Podium pour confirmer\u00a0:',
    preemptConfirm: 'Arrêter et prendre le contrôle',
  },
  accessibility: {
    videoLabel: 'Aperçu en direct de la caméra sélectionnée',
    videoLabelNamed: 'Aperçu en direct de {{name}}',
  },
  banner: {
    activeTitle: 'Vous avez un enregistrement Podium en cours',
    unnamedPodium: 'Podium',
    stop: 'Arrêter l’enregistrement',
    view: 'Voir la session',
    stopped: 'Enregistrement arrêté. Il apparaîtra dans vos sessions une fois traité.',
  },
}
