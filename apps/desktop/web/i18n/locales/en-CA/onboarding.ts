import type { SectionOverrides } from '../../localeTable'

export const onboarding: SectionOverrides<'onboarding'> = {
  sidebar: {
    settingsBody:
      "Your profile, customisation options and more live in Settings. We'll come back to it later in the tour.",
  },
  dashboard: {
    foldersBody: 'Group related sessions into folders to keep your dashboard organised.',
  },
  recording: {
    discardConfirmBody:
      'One more tap - press Discard in this dialogue to permanently throw away the practice recording and continue the tour.',
  },
  folders: {
    buttonTitle: 'Organise with folders',
    buttonBody: 'Folders group related sessions. Click New folder to see the dialogue.',
    cancelBody: 'Click Cancel to close the dialogue without creating anything.',
  },
  settings: {
    openBody: "Click Settings in the sidebar to open the settings dialogue. We'll walk through each tab.",
    customisationTitle: 'Customisation',
  },
}
