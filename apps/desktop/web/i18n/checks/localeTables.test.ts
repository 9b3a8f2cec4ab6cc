import { i18nInstance } from '..'
import { localeCodes, type LocaleCode } from '../localeCodes'
import { fullLocales, localeTables, localeVariants } from '../localeResources'
import { derivedText, flattenTable, placeholdersOf, pluralGroups } from './tableShape'

const flat = Object.fromEntries(localeCodes.map((code) => [code, flattenTable(localeTables[code])])) as Record<
  LocaleCode,
  Map<string, string>
>
const enUS = flat['en-US']

// All sections in table order, with their key counts: the listed texts, and the labels, captions and dialog
// texts of the components that the list leaves to them.
const sectionKeyCounts: [string, number][] = [
  ['routeTitle', 10],
  ['titleBar', 9],
  ['common', 43],
  // One more than listed: an id typed into "Open session by ID" that no session can have ("noteTaker.invalidSessionId").
  ['noteTaker', 41],
  ['noteStatus', 7],
  // One more than listed: the brand button's name, which holds the words it shows ("nav.brandGoToDashboard").
  ['nav', 36],
  ['download', 4],
  // Sixteen more than listed: the question before a sign-in link replaces the signed-in account ("auth.signInOver…",
  // "auth.signInWithLink"), the question before sign-out deletes unsent recordings ("auth.signOutUnsentTitle" and
  // "auth.signOutUnsentBody", each with its "_other" for a count above one), the sign-in failures of a server that
  // cannot be reached or cannot sign in ("auth.serverUnreachable", "auth.serverSignInFailed"), and a sign-up with an
  // e-mail that already has an account ("auth.emailTaken"); and, with its "_other", the notice that unsent
  // recordings kept for their account go when another account signs in ("auth.unsentKeptForAccount"); and the
  // country list's "Other", which follows the display language like the countries' names ("auth.countryOther").
  ['auth', 70],
  ['dashboard', 71],
  ['archive', 6],
  // Four more than listed: the "_other" texts of "folder.share.sharedWithCount", "folder.share.studentsSelected",
  // "folder.share.selectedPanelTitle" and "folder.share.selectedPanelTitleInstructors", for a count above one;
  // and two of the sharing dialogs' own: a spreadsheet too large to read ("folder.share.bulkInviteFileTooLarge")
  // and grants saved without the folder becoming shared ("folder.share.sharingNotSaved"); and two of the folder
  // page's own: a folder that failed to load ("folder.loadFailed") and its retry ("folder.loadRetry"); and a
  // change the server stored while the folder's list could not be loaded again ("folder.refreshFailed").
  ['folder', 147],
  ['rename', 5],
  ['profile', 7],
  // Six more than listed: the question before the window closes on a live recording
  // ("recording.closeWhileRecordingTitle", "…Description", "…Confirm"), and the screen recording's status
  // line ("recording.screenStatusIdle", "…Paused", "…Recording"), which the list gives as plain words.
  ['recording', 106],
  // Three more than listed: a media file that gives no length in time ("upload.fileUnreadable"), and the status
  // line of a transcription that failed or is taking too long ("upload.transcriptionFailedStatus",
  // "upload.transcriptionTakingLongStatus").
  ['upload', 26],
  // Ten more than listed: the text of "session.videoPlayer", the accessible name of the video panel,
  // "session.buffering", shown while playback waits for data, "session.playbackSpeedCurrent", the name
  // of the speed button, which holds the rate it shows, the waveform's two loading lines
  // ("session.waveformDownloading", "session.waveformProcessing"), a clipboard that refused the
  // selection toolbar's copy ("session.copyFailed"), and the description of the recording's own
  // voice in the voice pickers ("session.originalAudioDescription"); and the assistant's text box nearing the
  // longest question the agent takes ("session.questionCharactersLeft" with its "_other",
  // "session.questionLimitReached").
  ['session', 247],
  ['proNotes', 23],
  ['aiTools', 18],
  // One more than listed: the note's accessible name ("editor.noteLabel").
  ['editor', 71],
  // One more than listed: the dialog's footer version ("settings.version").
  ['settings', 83],
  ['offline', 2],
  ['recovery', 24],
  ['supplementary', 18],
  // Twenty-six more than listed: the text of "toast.uploadFailed", which the note-taker's page raises;
  // "toast.imageInsertFailed", for a picture the note editor could not embed; a refused clipboard
  // ("toast.sessionIdCopyFailed"); bulk archives that partly failed ("toast.foldersArchiveFailed",
  // "toast.sessionsArchiveFailed", each with its "_other"); the count of folders archived together
  // from the dashboard's selection ("toast.foldersArchived" with its "_other"); a recording that stopped
  // because it could not be kept ("toast.recordingHalted"); a save whose bookmarks or slides failed
  // ("toast.recordingBookmarksFailed", "toast.recordingSlidesFailed"); and a cached recording that could
  // not be read ("toast.recoveryCacheReadFailed"); live captions the server ended ("toast.liveCaptioningStopped"); and a
  // bookmark that could not be stored ("toast.bookmarkNotSaved"); a sign-in that was to be remembered but the
  // system's secret store refused ("toast.signInNotRemembered"); a microphone that went mid-recording
  // ("toast.recordingMicrophoneLost"), a recorder that stopped by itself ("toast.recordingStoppedByItself"), a
  // recorder that would not start ("toast.recordingStartFailed") and
  // system audio that would not start for a screen recording ("toast.systemAudioUnavailable"); and the "_other" of
  // "toast.sessionsMovedDialog", the move dialog's word for more than one session; a transcription that failed
  // or is taking too long ("toast.transcriptionFailedFileKept", "toast.transcriptionTakingLong"); and the recovery
  // page's discards ("toast.sessionDiscarded", "toast.allCachedSessionsDiscarded"); and a page the desktop host
  // loaded again after its process ended ("toast.pageReloaded").
  ['toast', 81],
  ['search', 2],
  ['onboarding', 82],
  // Three more than listed: "podium.navLabel", the sidebar's entry to the podium page for instructors; and the
  // preview's still state while it reconnects ("podium.preview.reconnecting") or another user records on the
  // podium ("podium.preview.recordingElsewhere").
  ['podium', 90],
  // Five more than listed: "captioner.guestsViewing_other", for a guest count above one; the name of the
  // captioner's control bar ("captioner.controlsLabel"); a guest link the desktop app cannot give without a web
  // address ("captioner.guestLinkUnavailable"); and a session the server does not confirm as the captioner's
  // ("captioner.notAssigned") or could not be asked about ("captioner.assignmentUnchecked").
  ['captioner', 116],
  // One more than listed: a guest link of a session that takes no guests ("guestCaption.unavailable").
  ['guestCaption', 19],
]

const textsTheSameEverywhere = [
  'nav.brandName',
  'download.title',
  'noteStatus.none',
  'session.mediaTypePdf',
  'proNotes.express',
  'editor.urlPlaceholder',
  'editor.normal',
  'editor.mathLatexPlaceholder',
  'editor.zoom',
  'editor.altText.altBadge',
  'captioner.fontSizeNormal',
  'captioner.chat.defaultTitle',
  'podium.banner.unnamedPodium',
  'settings.companyAddress',
]
const productWords = ['Talvane', 'Orrisfield', 'Fenwyre']

describe('every locale table', () => {
  it.each(localeCodes)('%s has exactly the en-US keys, sections in the same order', (code) => {
    expect([...flat[code].keys()].sort()).toEqual([...enUS.keys()].sort())
    expect(Object.keys(localeTables[code])).toEqual(Object.keys(localeTables['en-US']))
  })

  it.each(localeCodes)('%s carries the en-US placeholders in every text', (code) => {
    for (const [key, text] of flat[code]) {
      expect({ key, placeholders: placeholdersOf(text) }).toEqual({
        key,
        placeholders: placeholdersOf(enUS.get(key) ?? ''),
      })
    }
  })

  it.each(localeCodes)('%s holds plain one-line texts without markup or references to other keys', (code) => {
    for (const [key, text] of flat[code]) {
      expect({ key, markup: /<\/?[a-z][^>]*>|\$t\(|[\r\n]/i.test(text) }).toEqual({ key, markup: false })
    }
  })

  it.each(localeCodes)('%s keeps the product words and the texts shared by all tables', (code) => {
    for (const [key, text] of enUS) {
      for (const word of productWords.filter((w) => text.includes(w))) {
        expect({ key, word, kept: flat[code].get(key)?.includes(word) }).toEqual({ key, word, kept: true })
      }
    }
    for (const key of textsTheSameEverywhere) expect(flat[code].get(key)).toBe(enUS.get(key))
  })
})

describe('the sections', () => {
  it('stand in table order with their key counts', () => {
    const order = sectionKeyCounts.map(([name]) => name)
    const present = Object.keys(localeTables['en-US'])
    expect(present.filter((name) => !order.includes(name))).toEqual([])
    expect(present).toEqual(order.filter((name) => present.includes(name)))
    for (const name of present) {
      const count = [...enUS.keys()].filter((key) => key.startsWith(`${name}.`)).length
      expect({ name, count }).toEqual({ name, count: sectionKeyCounts.find(([n]) => n === name)?.[1] })
    }
  })
})

describe('plural groups', () => {
  const groups = pluralGroups(enUS.keys())

  it('are a base key and "_other", or "_one" and "_other", never another ending', () => {
    for (const key of enUS.keys())
      expect({ key, ending: /_(zero|two|few|many)$/.test(key) }).toEqual({ key, ending: false })
    for (const group of groups) {
      expect(enUS.has(`${group}_other`)).toBe(true)
      expect(enUS.has(group) || enUS.has(`${group}_one`)).toBe(true)
    }
  })

  // Counts that meet every category these languages have: one, many and other.
  const counts = [0, 1, 2, 5, 21, 1000000]

  it.each(localeCodes)('give %s a text of its own for every count', (code) => {
    const own = flat[code]
    for (const group of groups) {
      const ownTexts = [own.get(group), own.get(`${group}_one`), own.get(`${group}_other`)]
      for (const count of counts) {
        const text = i18nInstance.t(group as 'common.sessionCount', { lng: code, count })
        const fromOwnTable = ownTexts.some((t) => t !== undefined && t.replaceAll('{{count}}', String(count)) === text)
        // Without a base key, French and Spanish "many" has no text of its own and falls to en-US.
        const allowedFallback = !own.has(group) && count === 1000000 && /^(fr|es)-/.test(code)
        expect({ code, group, count, fromOwnTable: fromOwnTable || allowedFallback }).toEqual({
          code,
          group,
          count,
          fromOwnTable: true,
        })
      }
    }
  })
})

describe('regional variants', () => {
  it.each(Object.entries(localeVariants))(
    '%s lists only texts that differ from its base',
    (_code, { base, overrides }) => {
      const baseTexts = flattenTable(fullLocales[base])
      for (const [key, text] of flattenTable(overrides)) {
        expect({ key, known: baseTexts.has(key), changed: baseTexts.get(key) !== text }).toEqual({
          key,
          known: true,
          changed: true,
        })
      }
    },
  )

  const differingKeys = (code: LocaleCode, base: LocaleCode, sections: string[]) =>
    [...flat[code]]
      .filter(([key, text]) => sections.includes(key.split('.')[0] ?? '') && flat[base].get(key) !== text)
      .map(([key]) => key)
      .sort()

  // The frame, sign-in and notice sections.
  const frameSections = ['routeTitle', 'titleBar', 'common', 'nav', 'download', 'auth', 'offline', 'toast', 'search']

  it.each([
    ['en-GB', 'en-US', ['auth.orgQuestion', 'nav.newFolderSub', 'titleBar.maximize', 'titleBar.minimize']],
    ['en-CA', 'en-US', ['auth.orgQuestion', 'nav.newFolderSub', 'titleBar.maximize', 'titleBar.minimize']],
    ['fr-CA', 'fr-FR', []],
    [
      'es-US',
      'es-ES',
      [
        'nav.uploadFilesSub',
        'toast.liveCaptioningFailed',
        'toast.liveCaptioningStopped',
        'toast.recordingFolderFileFailed',
        'toast.sessionExpired',
      ],
    ],
  ] as const)('%s differs from %s in the frame sections exactly in its listed keys', (code, base, keys) => {
    expect(differingKeys(code, base, frameSections)).toEqual(keys)
  })

  // Every other section.
  const otherSections = Object.keys(localeTables['en-US']).filter((name) => !frameSections.includes(name))

  it.each([
    [
      'en-GB',
      'en-US',
      [
        'captioner.uploadingFinalising',
        'dashboard.newFolderSub',
        'dashboard.noSharedFoldersDescription',
        'dashboard.sharedFolders',
        'editor.editMath',
        'editor.insertMath',
        'editor.removeColour',
        'editor.textColour',
        'folder.collaborators.errorValidation',
        'folder.createDescription',
        'guestCaption.textColour',
        'onboarding.dashboard.foldersBody',
        'onboarding.folders.buttonBody',
        'onboarding.folders.buttonTitle',
        'onboarding.folders.cancelBody',
        'onboarding.recording.discardConfirmBody',
        'onboarding.settings.customisationTitle',
        'onboarding.settings.openBody',
        'onboarding.sidebar.settingsBody',
        'proNotes.paidByOrganisation',
        'proNotes.paidByOrganisationDescription',
        'proNotes.setByOrganisation',
        'session.bookmarkColour',
        'session.speakerColour',
        'session.speakerColourOption',
        'settings.customisation',
        'settings.customisationDescription',
        'settings.customisationTitle',
        'upload.finalising',
      ],
    ],
    [
      'en-CA',
      'en-US',
      [
        'captioner.uploadingFinalising',
        'dashboard.newFolderSub',
        'dashboard.noSharedFoldersDescription',
        'editor.removeColour',
        'editor.textColour',
        'folder.collaborators.errorValidation',
        'guestCaption.textColour',
        'onboarding.dashboard.foldersBody',
        'onboarding.folders.buttonBody',
        'onboarding.folders.buttonTitle',
        'onboarding.folders.cancelBody',
        'onboarding.recording.discardConfirmBody',
        'onboarding.settings.customisationTitle',
        'onboarding.settings.openBody',
        'onboarding.sidebar.settingsBody',
        'proNotes.paidByOrganisation',
        'proNotes.paidByOrganisationDescription',
        'proNotes.setByOrganisation',
        'session.bookmarkColour',
        'session.speakerColour',
        'session.speakerColourOption',
        'settings.customisation',
        'settings.customisationDescription',
        'settings.customisationTitle',
        'upload.finalising',
      ],
    ],
    [
      'fr-CA',
      'fr-FR',
      [
        'folder.share.bulkInviteErrorDuplicateEmail',
        'folder.share.bulkInviteErrorInvalidEmail',
        'folder.share.bulkInviteTooManyRows',
        'recording.slidesEmptyDescription',
        'recovery.uploadProgress',
        'recovery.uploadingPercent',
      ],
    ],
    [
      'es-US',
      'es-ES',
      [
        'dashboard.uploadSub',
        'editor.mathDialogDescription',
        'folder.collaborators.errorValidation',
        'folder.collaborators.explanation',
        'folder.emptyRecordDescription',
        'folder.share.bulkInviteErrorLastNameMissing',
        'folder.share.bulkInviteTemplateError',
        'folder.share.bulkInviteTooManyRows',
        'folder.unshare.warning',
        'podium.accessibility.videoLabel',
        'podium.accessibility.videoLabelNamed',
        'podium.errors.deviceReportedWithDetail',
        'podium.phases.PREVIEWING',
        'recording.captionsEmptyDescription',
        'recording.captionsEmptyTitle',
        'recording.captionsLive',
        'recording.captionsNeedsRecording',
        'recording.captionsStarting',
        'recording.hideCaptions',
        'recording.pressSpaceToStart',
        'recording.showCaptions',
        'recording.startCaptioning',
        'recording.stopCaptioning',
        'session.mediaTypeVideo',
      ],
    ],
  ] as const)('%s differs from %s in the other sections exactly in its listed keys', (code, base, keys) => {
    expect(differingKeys(code, base, otherSections)).toEqual(keys)
  })
})

describe('en-US texts', () => {
  // Keys whose text is their own name split into words.
  const derivedKeys: Record<string, string[]> = {
    routeTitle: ['dashboard', 'archive', 'profile', 'record', 'upload', 'recovery', 'session', 'folder'],
    titleBar: ['recentlyVisited', 'minimize', 'maximize', 'restore', 'close'],
    common: [
      'cancel',
      'save',
      'create',
      'move',
      'delete',
      'close',
      'open',
      'rename',
      'archive',
      'restore',
      'search',
      'or',
      'back',
      'clearSearch',
      'showMore',
      'showLess',
      'moreOptions',
    ],
    nav: [
      'dashboard',
      'session',
      'folder',
      'home',
      'archive',
      'recovery',
      'settings',
      'profile',
      'signOut',
      'account',
      'goToDashboard',
      'expandSidebar',
      'collapseSidebar',
      'createNew',
      'audioRecording',
      'screenRecording',
      'uploadFiles',
      'liveCaption',
      'newFolder',
    ],
    auth: [
      'welcomeTo',
      'login',
      'emailAddress',
      'password',
      'rememberMe',
      'logIn',
      'loginWithEmail',
      'signUp',
      'firstName',
      'lastName',
      'country',
      'showPassword',
      'hidePassword',
      'confirmPassword',
      'register',
      'magicLink',
      'sendMagicLink',
    ],
    search: ['previousSearches'],
    toast: [
      'recordingDiscarded',
      'sessionArchived',
      'sessionRenamed',
      'folderCreated',
      'folderArchived',
      'folderRenamed',
      'folderRestored',
      'sessionRestored',
      'recoverySessionNotFound',
    ],
    dashboard: [
      'record',
      'upload',
      'newFolder',
      'myFolders',
      'mySessions',
      'name',
      'sessions',
      'notesStatus',
      'supplementaryFiles',
      'created',
      'actions',
      'sharedBy',
      'folderOwner',
      'sharedWith',
      'select',
      'copyDesktopLink',
      'removeFromFolder',
      'newSession',
      'show',
      'sessionsPerPage',
      'previousPage',
      'nextPage',
      'selectionActions',
      'clearSelection',
      'createSharedFolder',
      'status',
      'gridView',
      'listView',
      'sections',
    ],
    noteStatus: ['requested', 'pending'],
    folder: ['folderName', 'moveToFolder', 'createFolder', 'selectAllSessions', 'recordLocally', 'startRecording'],
    'folder.share': ['add', 'alreadyShared', 'cancel', 'save', 'newlyAdded', 'added'],
    profile: ['account', 'email', 'firstName', 'lastName', 'location', 'memberSince'],
    recording: [
      'notesPanelResizeHandle',
      'resume',
      'pause',
      'resumeRecording',
      'pauseRecording',
      'discard',
      'discardRecording',
      'bookmark',
      'addBookmark',
      'showNotes',
      'hideNotes',
      'showSessionNotes',
      'hideSessionNotes',
      'recordingSettings',
      'insertCaptionerTag',
      'saveRecording',
      'nowRecording',
      'notesRight',
      'notesLeft',
      'goToRecording',
      'slides',
      'showSlides',
      'hideSlides',
      'chooseSlides',
      'replaceSlides',
      'controlBar',
      'finish',
      'start',
      'finishRecording',
      'saveAndFinish',
      'startRecording',
      'record',
    ],
    upload: ['chooseFile', 'fileName', 'upload', 'goToDashboard'],
    recovery: ['session', 'cached', 'recover', 'uploadProgress', 'discard', 'discardAll', 'resume', 'actions'],
    supplementary: ['chooseFile', 'files', 'download', 'delete'],
    session: [
      'moveToolbar',
      'stopMovingToolbar',
      'moveToolbarUp',
      'moveToolbarDown',
      'moveToolbarLeft',
      'moveToolbarRight',
      'textSelectionToolbar',
      'abstract',
      'keywords',
      'sessionType',
      'lastModified',
      'duration',
      'changeLayout',
      'saveLayout',
      'layoutSaved',
      'panels',
      'savedLayout',
      'showDefaultPanels',
      'allPanelsClosed',
      'selectPanelsToShow',
      'waveform',
      'noAudioDetected',
      'systemAudio',
      'microphone',
      'video',
      'dockPosition',
      'dockToTop',
      'dockToBottom',
      'transcript',
      'assistantVoice',
      'send',
      'switchToText',
      'endConversation',
      'restart',
      'muteAgent',
      'unmuteAgent',
      'studyAssistantUnavailable',
      'play',
      'pause',
      'mute',
      'unmute',
      'volume',
      'backToDashboard',
      'bookmarks',
      'addBookmark',
      'bookmarkAdded',
      'editBookmark',
      'removeBookmark',
      'bookmarkOptions',
      'copiedToClipboard',
      'addedToNotes',
      'playbackSpeed',
      'downloadNotes',
      'noNotesToExport',
      'closePanel',
      'hideSpeakers',
      'showSpeakers',
      'toggleTimestamps',
      'hideTimestamps',
      'showTimestamps',
      'downloadTranscript',
      'transcriptOptions',
      'speakers',
      'document',
      'firstPage',
      'previousPage',
      'nextPage',
      'lastPage',
      'pageOverview',
      'compact',
      'spaced',
      'readingTranscript',
      'readingNotes',
      'readingSelection',
      'readWholeTranscript',
      'readFromCurrentPosition',
      'originalAudio',
      'returnToMainWindow',
      'zoomIn',
      'zoomOut',
      'resetZoom',
      'captionSize',
    ],
    aiTools: ['define', 'simplify', 'regenerate', 'writingTools', 'proofread', 'rewrite', 'accept', 'resultReady'],
    editor: [
      'undo',
      'redo',
      'fontSize',
      'bold',
      'italic',
      'underline',
      'bulletList',
      'numberedList',
      'insertLink',
      'add',
      'heading',
      'normal',
      'strikethrough',
      'highlight',
      'subscript',
      'superscript',
      'insertMath',
      'editMath',
      'alignLeft',
      'alignCenter',
      'alignRight',
      'justify',
      'taskList',
      'blockquote',
      'codeBlock',
      'horizontalRule',
      'insertImage',
      'simpleToolbar',
      'advancedToolbar',
      'zoom',
      'synced',
      'offline',
    ],
    'editor.altText': ['altTextAdded', 'empty', 'previousImage', 'nextImage', 'addAltText', 'readMore', 'keepEditing'],
    proNotes: ['standard', 'express', 'totalPrice', 'cost', 'subtotal'],
    settings: [
      'closeSettings',
      'account',
      'support',
      'shortcuts',
      'changePassword',
      'contactUs',
      'theme',
      'light',
      'dark',
      'system',
      'changeVoice',
      'previewVoice',
    ],
    'onboarding.controls': ['back', 'close', 'next'],
    noteTaker: ['sessionsPerPage', 'copyStudentLink'],
    captioner: [
      'downloadTranscript',
      'copyGuestLink',
      'enterPresentationMode',
      'openChat',
      'closeChat',
      'chatWithGuests',
      'startCaptioning',
      'pause',
      'endSession',
      'resume',
      'stay',
      'leaveAnyway',
      'submitRecording',
      'continueCaptioning',
      'settings',
    ],
    'captioner.review': [
      'backToDashboard',
      'skipBack',
      'skipForward',
      'play',
      'volume',
      'mute',
      'unmute',
      'playbackSpeed',
      'hideWaveform',
      'showWaveform',
      'hideChat',
      'sessionTitle',
      'sessionType',
      'created',
      'transcript',
      'transcriptOptions',
      'sessionChat',
      'you',
    ],
    'captioner.chat': ['guestChats', 'confirmName', 'sendMessage', 'you'],
    guestCaption: ['connected', 'download', 'textSize', 'font', 'boldText'],
    'podium.actions': [
      'refresh',
      'proceed',
      'startRecording',
      'stopRecording',
      'deleteRecording',
      'mutePreviewAudio',
      'unmutePreviewAudio',
    ],
    'podium.cameraList': ['yourSession'],
    'podium.cameraList.columns': ['name', 'status'],
    'podium.cameraList.status': ['online', 'offline', 'recording', 'paused', 'needsAttention'],
  }

  it.each(Object.entries(derivedKeys))('of %s follow the naming rule where no text is given', (section, names) => {
    for (const name of names) expect(enUS.get(`${section}.${name}`)).toBe(derivedText(name))
  })

  it('put the search term in straight double quotes', () => {
    expect(enUS.get('search.removeFromHistory')).toBe('Remove "{{term}}" from history')
  })
})

describe('core terms', () => {
  const terms: [string, string, string, string][] = [
    ['routeTitle.dashboard', 'Tableau de bord', 'Panel', 'Oversikt'],
    ['routeTitle.archive', 'Archives', 'Archivo', 'Arkiv'],
    ['routeTitle.profile', 'Profil', 'Perfil', 'Profil'],
    ['routeTitle.record', 'Enregistrer', 'Grabar', 'Ta opp'],
    ['routeTitle.screenRecord', 'Enregistrement d’écran', 'Grabar pantalla', 'Skjermopptak'],
    ['routeTitle.upload', 'Importer', 'Subir', 'Last opp'],
    ['routeTitle.recovery', 'Récupération', 'Recuperación', 'Gjenoppretting'],
    ['routeTitle.assignedSessions', 'Sessions assignées', 'Sesiones asignadas', 'Tildelte økter'],
    ['routeTitle.session', 'Session', 'Sesión', 'Økt'],
    ['routeTitle.folder', 'Dossier', 'Carpeta', 'Mappe'],
    ['nav.home', 'Accueil', 'Inicio', 'Hjem'],
    ['nav.settings', 'Paramètres', 'Ajustes', 'Innstillinger'],
    ['nav.signOut', 'Se déconnecter', 'Cerrar sesión', 'Logg ut'],
    ['nav.tour', 'Visite rapide', 'Visita rápida', 'Rask omvisning'],
    ['common.save', 'Enregistrer', 'Guardar', 'Lagre'],
    ['common.cancel', 'Annuler', 'Cancelar', 'Avbryt'],
    ['session.transcript', 'Transcription', 'Transcripción', 'Transkripsjon'],
    ['session.personalNotes', 'Notes personnelles', 'Notas personales', 'Personlige notater'],
    ['session.proNotes', 'Notes professionnelles', 'Notas profesionales', 'Profesjonelle notater'],
    ['session.bookmarks', 'Signets', 'Marcadores', 'Bokmerker'],
    ['session.studyAssistant', 'Assistant d’étude', 'Asistente de estudio', 'Studieassistent'],
    ['noteStatus.done', 'Terminé', 'Completado', 'Fullført'],
  ]

  it.each(terms)('%s', (key, french, spanish, norwegian) => {
    expect([flat['fr-FR'], flat['fr-CA']].map((t) => t.get(key))).toEqual([french, french])
    expect([flat['es-ES'], flat['es-US']].map((t) => t.get(key))).toEqual([spanish, spanish])
    expect(flat['nb-NO'].get(key)).toBe(norwegian)
  })
})
