export const onboarding = {
  replayPageTour: 'Show me around this page',
  moduleIntroTitle: 'Quick tour',
  moduleIntroBody: "Here's a quick walkthrough. Click Next to step through it, or Skip to close it.",
  controls: {
    finish: 'Finish tour',
    skip: 'Skip tour',
    progress: 'Step {{current}} of {{total}}',
    waitingForAction: 'Try it to continue',
    back: 'Back',
    close: 'Close',
    next: 'Next',
  },
  welcome: {
    title: 'Welcome to Talvane',
    body: "Let's take a quick tour of the app so you know your way around. You can skip at any point and come back later from Settings.",
  },
  sidebar: {
    overviewTitle: 'Your sidebar',
    overviewBody: 'This is your main navigation. Everything you need lives here.',
    homeTitle: 'Home',
    homeBody: 'Your dashboard with all your sessions and folders.',
    archiveTitle: 'Archive',
    archiveBody: "Sessions and folders you've archived live here. Nothing's gone for good - restore them anytime.",
    settingsTitle: 'Settings',
    settingsBody:
      "Your profile, customization options and more live in Settings. We'll come back to it later in the tour.",
    signOutTitle: 'Sign out',
    signOutBody: "When you're done, you can sign out from here. We'll come back to this at the end.",
  },
  dashboard: {
    sessionsTitle: 'Your sessions',
    sessionsBody:
      'All your recordings and uploads appear in this table. Click any row to open it and view the transcript, take notes, and explore study tools.',
    searchTitle: 'Search',
    searchBody: 'Search by session title. Click the empty box to see and re-run your recent searches.',
    foldersTitle: 'Folders',
    foldersBody: 'Group related sessions into folders to keep your dashboard organized.',
    sharedFoldersTitle: 'Shared folders',
    sharedFoldersBody: 'Folders shared with you by instructors appear here, separate from your own.',
  },
  recording: {
    buttonTitle: 'Start a recording',
    buttonBody: "Click here to navigate to the recording screen. We'll show you how it works.",
    controlsTitle: 'Recording controls',
    controlsBody: 'These are your main controls. You can start, pause, resume, and finish recordings here.',
    startTitle: 'Press Record',
    startBody:
      "Go ahead - press the record button to start a recording. Don't worry, we won't save anything during the tour.",
    discardTitle: 'Discard your recording',
    discardBody:
      "During the tour you can't save recordings. Press Discard to throw away this practice recording and continue.",
    discardConfirmTitle: 'Confirm the discard',
    discardConfirmBody:
      'One more tap - press Discard in this dialog to permanently throw away the practice recording and continue the tour.',
  },
  upload: {
    buttonTitle: 'Upload existing files',
    buttonBody: 'If you already have audio or video files, you can upload them here. Click Upload to see how.',
    introTitle: 'Drop or browse',
    introBody:
      'Drop a file here or click to browse. Audio and video files become their own session, with transcription generated automatically.',
    supplementaryTitle: 'Standalone vs supplementary',
    supplementaryBody:
      'Files uploaded here become their own session. To attach files (PDFs, slides, notes) to an existing session as supplementary materials, open that session and use the Details panel.',
    backHomeTitle: 'Back to your dashboard',
    backHomeBody: 'Click Home in the sidebar to go back to your dashboard.',
  },
  folders: {
    buttonTitle: 'Organize with folders',
    buttonBody: 'Folders group related sessions. Click New folder to see the dialog.',
    dialogTitle: 'Create a folder',
    dialogBody:
      "Give it a name and you'd normally click Create. We've disabled Create for the tour - click Cancel to continue.",
    cancelTitle: 'Cancel out',
    cancelBody: 'Click Cancel to close the dialog without creating anything.',
  },
  settings: {
    openTitle: 'Open Settings',
    openBody: "Click Settings in the sidebar to open the settings dialog. We'll walk through each tab.",
    accountTitle: 'Account',
    accountBody: 'Your profile details and password live here.',
    supportTitle: 'Support',
    supportBody: "Stuck? You'll find contact details and links here - and you can replay this tour from here too.",
    customisationTitle: 'Customization',
    customisationBody: 'Theme, language, date format, text size and more.',
    shortcutsTitle: 'Keyboard shortcuts',
    shortcutsBody: 'A handy reference for every keyboard shortcut in the app.',
    whatsNewTitle: 'Release notes',
    whatsNewBody: "See what's changed in recent releases.",
    closeTitle: 'Close Settings',
    closeBody: 'Click the X in the top-right to close Settings and continue the tour.',
  },
  outro: {
    signOutTitle: 'Sign out is here',
    signOutBody:
      "When you're finished for the day, this is where you sign out. Don't click it now - there's one more step.",
    finishTitle: "You're all set",
    finishBody: "That's the tour! You can replay it any time from Settings > Support. Happy recording!",
  },
  archive: {
    introTitle: 'Archive',
    introBody:
      'Archived sessions and folders live here. Restore any item from its row, or select several and restore them together.',
    viewTitle: 'List or grid',
    viewBody: 'Switch between a list and a grid view of your archive.',
    searchTitle: 'Search the archive',
    searchBody: 'Find an archived session or folder by name.',
  },
  session: {
    headerTitle: 'Your session',
    headerBody: 'This is a session. Use the back button to return, and edit the title inline.',
    panelsTitle: 'Panels',
    panelsBody: 'Your transcript, notes, playback and tools live in these panels. Drag to rearrange or pop them out.',
  },
}
