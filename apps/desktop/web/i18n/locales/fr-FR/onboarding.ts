import type { SectionTable } from '../../localeTable'

export const onboarding: SectionTable<'onboarding'> = {
  replayPageTour: 'Me faire visiter cette page',
  moduleIntroTitle: 'Visite rapide',
  moduleIntroBody: 'Voici une visite rapide. Cliquez sur Suivant pour avancer, ou sur Passer pour la fermer.',
  controls: {
    finish: 'Terminer la visite',
    skip: 'Passer la visite',
    progress: 'Étape {{current}} sur {{total}}',
    waitingForAction: 'Essayez pour continuer',
    back: 'Retour',
    close: 'Fermer',
    next: 'Suivant',
  },
  welcome: {
    title: 'Bienvenue sur Talvane',
    body: 'Faisons un petit tour de l’application pour que vous sachiez vous y retrouver. Vous pouvez passer à tout moment et y revenir plus tard depuis les Paramètres.',
  },
  sidebar: {
    overviewTitle: 'Votre barre latérale',
    overviewBody: 'Voici votre navigation principale. Tout ce dont vous avez besoin se trouve ici.',
    homeTitle: 'Accueil',
    homeBody: 'Votre tableau de bord, avec toutes vos sessions et tous vos dossiers.',
    archiveTitle: 'Archives',
    archiveBody:
      'Les sessions et dossiers que vous avez archivés se trouvent ici. Rien n’est perdu - restaurez-les quand vous voulez.',
    settingsTitle: 'Paramètres',
    settingsBody:
      'Votre profil, les options de personnalisation et bien plus se trouvent dans les Paramètres. Nous y reviendrons plus loin dans la visite.',
    signOutTitle: 'Se déconnecter',
    signOutBody: 'Quand vous avez terminé, vous pouvez vous déconnecter ici. Nous y reviendrons à la fin.',
  },
  dashboard: {
    sessionsTitle: 'Vos sessions',
    sessionsBody:
      'Tous vos enregistrements et imports apparaissent dans ce tableau. Cliquez sur une ligne pour l’ouvrir et consulter la transcription, prendre des notes et explorer les outils d’étude.',
    searchTitle: 'Recherche',
    searchBody:
      'Recherchez par titre de session. Cliquez dans le champ vide pour voir et relancer vos recherches récentes.',
    foldersTitle: 'Dossiers',
    foldersBody: 'Regroupez les sessions liées dans des dossiers pour garder un tableau de bord bien organisé.',
    sharedFoldersTitle: 'Dossiers partagés',
    sharedFoldersBody: 'Les dossiers que vos enseignants partagent avec vous apparaissent ici, séparés des vôtres.',
  },
  recording: {
    buttonTitle: 'Lancer un enregistrement',
    buttonBody: 'Cliquez ici pour accéder à l’écran d’enregistrement. Nous vous montrerons comment il fonctionne.',
    controlsTitle: 'Commandes d’enregistrement',
    controlsBody:
      'Voici vos commandes principales. Vous pouvez lancer, mettre en pause, reprendre et terminer vos enregistrements ici.',
    startTitle: 'Appuyez sur Enregistrer',
    startBody:
      'Allez-y - appuyez sur le bouton d’enregistrement pour lancer un enregistrement. Pas d’inquiétude, rien n’est sauvegardé pendant la visite.',
    discardTitle: 'Supprimez votre enregistrement',
    discardBody:
      'Pendant la visite, vous ne pouvez pas sauvegarder d’enregistrement. Appuyez sur Supprimer pour jeter cet enregistrement d’essai et continuer.',
    discardConfirmTitle: 'Confirmez la suppression',
    discardConfirmBody:
      'Encore un clic - appuyez sur Supprimer dans cette fenêtre pour jeter définitivement l’enregistrement d’essai et poursuivre la visite.',
  },
  upload: {
    buttonTitle: 'Importer des fichiers existants',
    buttonBody:
      'Si vous avez déjà des fichiers audio ou vidéo, vous pouvez les importer ici. Cliquez sur Importer pour voir comment faire.',
    introTitle: 'Déposer ou parcourir',
    introBody:
      'Déposez un fichier ici ou cliquez pour parcourir. Chaque fichier audio ou vidéo devient une session à part entière, avec une transcription générée automatiquement.',
    supplementaryTitle: 'Session à part entière ou document complémentaire',
    supplementaryBody:
      'Les fichiers importés ici deviennent des sessions à part entière. Pour joindre des fichiers (PDF, diapositives, notes) à une session existante comme documents complémentaires, ouvrez cette session et utilisez le panneau Détails de la session.',
    backHomeTitle: 'Retour au tableau de bord',
    backHomeBody: 'Cliquez sur Accueil dans la barre latérale pour revenir à votre tableau de bord.',
  },
  folders: {
    buttonTitle: 'Organisez avec des dossiers',
    buttonBody: 'Les dossiers regroupent les sessions liées. Cliquez sur Nouveau dossier pour voir la fenêtre.',
    dialogTitle: 'Créer un dossier',
    dialogBody:
      'Donnez-lui un nom, puis vous cliqueriez normalement sur Créer. Nous avons désactivé Créer pendant la visite - cliquez sur Annuler pour continuer.',
    cancelTitle: 'Annuler',
    cancelBody: 'Cliquez sur Annuler pour fermer la fenêtre sans rien créer.',
  },
  settings: {
    openTitle: 'Ouvrir les Paramètres',
    openBody:
      'Cliquez sur Paramètres dans la barre latérale pour ouvrir la fenêtre des paramètres. Nous allons parcourir chaque onglet.',
    accountTitle: 'Compte',
    accountBody: 'Les informations de votre profil et votre mot de passe se trouvent ici.',
    supportTitle: 'Assistance',
    supportBody:
      'Besoin d’aide\u00a0? Vous trouverez ici les coordonnées et les liens utiles - et vous pouvez aussi relancer cette visite depuis cet onglet.',
    customisationTitle: 'Personnalisation',
    customisationBody: 'Thème, langue, format de date, taille du texte et plus encore.',
    shortcutsTitle: 'Raccourcis clavier',
    shortcutsBody: 'Un aide-mémoire de tous les raccourcis clavier de l’application.',
    whatsNewTitle: 'Notes de version',
    whatsNewBody: 'Découvrez ce qui a changé dans les dernières versions.',
    closeTitle: 'Fermer les Paramètres',
    closeBody: 'Cliquez sur le X en haut à droite pour fermer les Paramètres et poursuivre la visite.',
  },
  outro: {
    signOutTitle: 'C’est ici que l’on se déconnecte',
    signOutBody:
      'Quand vous avez fini pour la journée, c’est ici que vous vous déconnectez. Ne cliquez pas maintenant - il reste une étape.',
    finishTitle: 'Vous êtes prêt',
    finishBody:
      'La visite est terminée\u00a0! Vous pouvez la revoir à tout moment depuis Paramètres > Assistance. Bons enregistrements\u00a0!',
  },
  archive: {
    introTitle: 'Archives',
    introBody:
      'Les sessions et dossiers archivés se trouvent ici. Restaurez un élément depuis sa ligne, ou sélectionnez-en plusieurs pour les restaurer ensemble.',
    viewTitle: 'Liste ou grille',
    viewBody: 'Passez d’une vue en liste à une vue en grille de vos archives.',
    searchTitle: 'Rechercher dans les archives',
    searchBody: 'Retrouvez une session ou un dossier archivé par son nom.',
  },
  session: {
    headerTitle: 'Votre session',
    headerBody:
      'Voici une session. Utilisez le bouton Retour pour revenir en arrière, et modifiez le titre directement.',
    panelsTitle: 'Panneaux',
    panelsBody:
      'Votre transcription, vos notes, la lecture et les outils se trouvent dans ces panneaux. Faites-les glisser pour les réorganiser ou ouvrez-les dans une fenêtre séparée.',
  },
}
