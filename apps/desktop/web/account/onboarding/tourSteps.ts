// The tour's steps and the page marks they point at. Every mark is a `data-tour` attribute
// carried by the page that owns the element.

export type TourAdvance =
  | 'next-button'
  | 'route-change'
  | 'recording-started'
  | 'recording-discard-confirm-opened'
  | 'recording-discarded'
  | 'folder-dialog-opened'
  | 'folder-dialog-closed'
  | 'settings-opened'
  | 'settings-closed'

export type TourCondition = 'hasFolders' | 'hasSharedFolders'
export type TourConditions = Record<TourCondition, boolean>
export type TourSettingsTab = 'account' | 'support' | 'customisation' | 'shortcuts' | 'whats-new'

export interface TourStep {
  id: string
  /** A CSS selector; "body" centres the step on the window. */
  target: string
  placement: 'top' | 'bottom' | 'right' | 'center'
  /** Relative to the `onboarding.` section. */
  titleKey: string
  bodyKey: string
  route?: string
  advanceOn?: TourAdvance
  module?: string
  settingsTab?: TourSettingsTab
  condition?: TourCondition
}

/** The document event on which the dashboard closes its create-folder dialog. */
export const tourCloseFolderDialogEvent = 'qv-tour-close-folder-dialog'

const mark = (value: string) => `[data-tour='${value}']`

export const tourTargets = {
  welcome: 'body',
  sidebar: mark('sidebar'),
  sidebarHome: mark('sidebar-home'),
  sidebarArchive: mark('sidebar-archive'),
  sidebarSettings: mark('sidebar-settings'),
  sidebarSignOut: mark('sidebar-sign-out'),
  sessionsTable: mark('sessions-table'),
  searchInput: mark('search-input'),
  recordButton: mark('record-button'),
  uploadButton: mark('upload-button'),
  newFolderButton: mark('new-folder-button'),
  recordingControls: mark('recording-controls'),
  recordingToggle: mark('recording-toggle'),
  recordingDiscard: mark('recording-discard'),
  discardConfirmDialog: mark('discard-confirm-dialog'),
  discardConfirmButton: mark('discard-confirm-button'),
  uploadDropZone: mark('upload-drop-zone'),
  folderDialog: mark('folder-dialog'),
  folderDialogCancel: mark('folder-dialog-cancel'),
  settingsDialog: mark('settings-dialog'),
  settingsTabsAccount: mark('settings-tab-account'),
  settingsTabsSupport: mark('settings-tab-support'),
  settingsTabsCustomisation: mark('settings-tab-customisation'),
  settingsTabsShortcuts: mark('settings-tab-shortcuts'),
  settingsTabsWhatsNew: mark('settings-tab-whats-new'),
  settingsClose: mark('settings-close'),
  foldersSection: mark('folders-section'),
  sharedFoldersSection: mark('shared-folders-section'),
  archiveViewToggle: mark('archive-view-toggle'),
  archiveSearch: mark('archive-search'),
  archiveList: mark('archive-list'),
  sessionHeader: mark('session-header'),
  sessionPanels: mark('session-panels'),
} as const

const T = tourTargets

export const tourSteps: readonly TourStep[] = [
  {
    id: 'welcome',
    target: T.welcome,
    placement: 'center',
    route: '/dashboard',
    titleKey: 'welcome.title',
    bodyKey: 'welcome.body',
  },
  {
    id: 'sidebar-overview',
    target: T.sidebar,
    placement: 'right',
    route: '/dashboard',
    module: '/dashboard',
    titleKey: 'sidebar.overviewTitle',
    bodyKey: 'sidebar.overviewBody',
  },
  {
    id: 'sidebar-home',
    target: T.sidebarHome,
    placement: 'right',
    route: '/dashboard',
    module: '/dashboard',
    titleKey: 'sidebar.homeTitle',
    bodyKey: 'sidebar.homeBody',
  },
  {
    id: 'sidebar-archive',
    target: T.sidebarArchive,
    placement: 'right',
    route: '/dashboard',
    module: '/dashboard',
    titleKey: 'sidebar.archiveTitle',
    bodyKey: 'sidebar.archiveBody',
  },
  {
    id: 'sidebar-settings',
    target: T.sidebarSettings,
    placement: 'right',
    route: '/dashboard',
    module: '/dashboard',
    titleKey: 'sidebar.settingsTitle',
    bodyKey: 'sidebar.settingsBody',
  },
  {
    id: 'sidebar-sign-out',
    target: T.sidebarSignOut,
    placement: 'right',
    route: '/dashboard',
    module: '/dashboard',
    titleKey: 'sidebar.signOutTitle',
    bodyKey: 'sidebar.signOutBody',
  },
  {
    id: 'sessions-table',
    target: T.sessionsTable,
    placement: 'top',
    route: '/dashboard',
    module: '/dashboard',
    titleKey: 'dashboard.sessionsTitle',
    bodyKey: 'dashboard.sessionsBody',
  },
  {
    id: 'search-input',
    target: T.searchInput,
    placement: 'bottom',
    route: '/dashboard',
    module: '/dashboard',
    titleKey: 'dashboard.searchTitle',
    bodyKey: 'dashboard.searchBody',
  },
  {
    id: 'folders-section',
    target: T.foldersSection,
    placement: 'top',
    route: '/dashboard',
    module: '/dashboard',
    condition: 'hasFolders',
    titleKey: 'dashboard.foldersTitle',
    bodyKey: 'dashboard.foldersBody',
  },
  {
    id: 'shared-folders-section',
    target: T.sharedFoldersSection,
    placement: 'top',
    route: '/dashboard',
    module: '/dashboard',
    condition: 'hasSharedFolders',
    titleKey: 'dashboard.sharedFoldersTitle',
    bodyKey: 'dashboard.sharedFoldersBody',
  },
  {
    id: 'record-button',
    target: T.recordButton,
    placement: 'bottom',
    route: '/dashboard',
    advanceOn: 'route-change',
    titleKey: 'recording.buttonTitle',
    bodyKey: 'recording.buttonBody',
  },
  {
    id: 'recording-controls',
    target: T.recordingControls,
    placement: 'top',
    route: '/record',
    module: '/record',
    titleKey: 'recording.controlsTitle',
    bodyKey: 'recording.controlsBody',
  },
  {
    id: 'recording-start',
    target: T.recordingToggle,
    placement: 'top',
    route: '/record',
    advanceOn: 'recording-started',
    titleKey: 'recording.startTitle',
    bodyKey: 'recording.startBody',
  },
  {
    id: 'recording-discard',
    target: T.recordingDiscard,
    placement: 'top',
    route: '/record',
    advanceOn: 'recording-discard-confirm-opened',
    titleKey: 'recording.discardTitle',
    bodyKey: 'recording.discardBody',
  },
  {
    id: 'recording-discard-confirm',
    target: T.discardConfirmButton,
    placement: 'top',
    route: '/record',
    advanceOn: 'recording-discarded',
    titleKey: 'recording.discardConfirmTitle',
    bodyKey: 'recording.discardConfirmBody',
  },
  {
    id: 'upload-button',
    target: T.uploadButton,
    placement: 'bottom',
    route: '/dashboard',
    advanceOn: 'route-change',
    titleKey: 'upload.buttonTitle',
    bodyKey: 'upload.buttonBody',
  },
  {
    id: 'upload-intro',
    target: T.uploadDropZone,
    placement: 'top',
    route: '/upload',
    module: '/upload',
    titleKey: 'upload.introTitle',
    bodyKey: 'upload.introBody',
  },
  {
    id: 'upload-supplementary',
    target: 'body',
    placement: 'center',
    route: '/upload',
    titleKey: 'upload.supplementaryTitle',
    bodyKey: 'upload.supplementaryBody',
  },
  {
    id: 'upload-back-home',
    target: T.sidebarHome,
    placement: 'right',
    route: '/upload',
    advanceOn: 'route-change',
    titleKey: 'upload.backHomeTitle',
    bodyKey: 'upload.backHomeBody',
  },
  {
    id: 'new-folder-button',
    target: T.newFolderButton,
    placement: 'bottom',
    route: '/dashboard',
    advanceOn: 'folder-dialog-opened',
    titleKey: 'folders.buttonTitle',
    bodyKey: 'folders.buttonBody',
  },
  {
    id: 'folder-dialog',
    target: T.folderDialog,
    placement: 'bottom',
    route: '/dashboard',
    titleKey: 'folders.dialogTitle',
    bodyKey: 'folders.dialogBody',
  },
  {
    id: 'settings-open',
    target: T.sidebarSettings,
    placement: 'right',
    route: '/dashboard',
    advanceOn: 'settings-opened',
    titleKey: 'settings.openTitle',
    bodyKey: 'settings.openBody',
  },
  {
    id: 'settings-account',
    target: T.settingsTabsAccount,
    placement: 'right',
    route: '/dashboard',
    settingsTab: 'account',
    titleKey: 'settings.accountTitle',
    bodyKey: 'settings.accountBody',
  },
  {
    id: 'settings-support',
    target: T.settingsTabsSupport,
    placement: 'right',
    route: '/dashboard',
    settingsTab: 'support',
    titleKey: 'settings.supportTitle',
    bodyKey: 'settings.supportBody',
  },
  {
    id: 'settings-customisation',
    target: T.settingsTabsCustomisation,
    placement: 'right',
    route: '/dashboard',
    settingsTab: 'customisation',
    titleKey: 'settings.customisationTitle',
    bodyKey: 'settings.customisationBody',
  },
  {
    id: 'settings-shortcuts',
    target: T.settingsTabsShortcuts,
    placement: 'right',
    route: '/dashboard',
    settingsTab: 'shortcuts',
    titleKey: 'settings.shortcutsTitle',
    bodyKey: 'settings.shortcutsBody',
  },
  {
    id: 'settings-whats-new',
    target: T.settingsTabsWhatsNew,
    placement: 'right',
    route: '/dashboard',
    settingsTab: 'whats-new',
    titleKey: 'settings.whatsNewTitle',
    bodyKey: 'settings.whatsNewBody',
  },
  {
    id: 'settings-close',
    target: T.settingsClose,
    placement: 'bottom',
    route: '/dashboard',
    advanceOn: 'settings-closed',
    titleKey: 'settings.closeTitle',
    bodyKey: 'settings.closeBody',
  },
  {
    id: 'outro-sign-out',
    target: T.sidebarSignOut,
    placement: 'right',
    route: '/dashboard',
    titleKey: 'outro.signOutTitle',
    bodyKey: 'outro.signOutBody',
  },
  {
    id: 'outro-finish',
    target: 'body',
    placement: 'center',
    route: '/dashboard',
    titleKey: 'outro.finishTitle',
    bodyKey: 'outro.finishBody',
  },
]

export const moduleIntroStep: TourStep = {
  id: 'module-intro',
  target: 'body',
  placement: 'center',
  titleKey: 'moduleIntroTitle',
  bodyKey: 'moduleIntroBody',
}

const settingsStep = (tab: TourSettingsTab, target: string, key: string): TourStep => ({
  id: `settings-module-${tab}`,
  target,
  placement: 'right',
  module: 'settings',
  settingsTab: tab,
  titleKey: `settings.${key}Title`,
  bodyKey: `settings.${key}Body`,
})

const routedStep = (module: string, id: string, target: string, key: string): TourStep => ({
  id,
  target,
  placement: 'bottom',
  route: module,
  module,
  titleKey: `${key}Title`,
  bodyKey: `${key}Body`,
})

/** Page tours of their own, in the order a page's tour is looked for. */
export const moduleTourSteps: Readonly<Record<string, readonly TourStep[]>> = {
  settings: [
    settingsStep('account', T.settingsTabsAccount, 'account'),
    settingsStep('support', T.settingsTabsSupport, 'support'),
    settingsStep('customisation', T.settingsTabsCustomisation, 'customisation'),
    settingsStep('shortcuts', T.settingsTabsShortcuts, 'shortcuts'),
    settingsStep('whats-new', T.settingsTabsWhatsNew, 'whatsNew'),
  ],
  '/archive': [
    routedStep('/archive', 'archive-intro', T.archiveList, 'archive.intro'),
    routedStep('/archive', 'archive-view-toggle', T.archiveViewToggle, 'archive.view'),
    routedStep('/archive', 'archive-search', T.archiveSearch, 'archive.search'),
  ],
  '/session/$sessionId': [
    routedStep('/session/$sessionId', 'session-header', T.sessionHeader, 'session.header'),
    routedStep('/session/$sessionId', 'session-panels', T.sessionPanels, 'session.panels'),
  ],
}

/** No pattern matches every path; "$" segments match any one segment. */
export function matchTourRoute(pattern: string | undefined, path: string): boolean {
  if (pattern === undefined) return true
  if (!pattern.includes('$')) return pattern === path
  const wanted = pattern.split('/')
  const given = path.split('/')
  return wanted.length === given.length && wanted.every((part, index) => part.startsWith('$') || part === given[index])
}

export function stepConditionHolds(step: TourStep, conditions: TourConditions): boolean {
  return step.condition === undefined || conditions[step.condition]
}

export function getModuleSteps(module: string): readonly TourStep[] {
  return moduleTourSteps[module] ?? tourSteps.filter((step) => step.module === module)
}

export function hasModuleTour(module: string): boolean {
  return getModuleSteps(module).length > 0
}

const candidateModules: readonly string[] = [
  ...Object.keys(moduleTourSteps),
  ...new Set(tourSteps.flatMap((step) => (step.module ? [step.module] : []))),
]

/** The page tour of a path, or null; the settings tour belongs to no path. */
export function findTourModule(path: string): string | null {
  return (
    candidateModules.find(
      (module) => module.startsWith('/') && matchTourRoute(module, path) && hasModuleTour(module),
    ) ?? null
  )
}

export function filterTourSteps(conditions: TourConditions): TourStep[] {
  return tourSteps.filter((step) => stepConditionHolds(step, conditions))
}

export function buildModuleTour(module: string, conditions: TourConditions): TourStep[] {
  const steps = getModuleSteps(module).filter((step) => stepConditionHolds(step, conditions))
  return steps.length === 0 ? [] : [moduleIntroStep, ...steps]
}

/** The steps in effect: the main tour by its conditions, or a page tour. */
export function stepsInEffect(moduleRoute: string | null, conditions: TourConditions): TourStep[] {
  return moduleRoute === null ? filterTourSteps(conditions) : buildModuleTour(moduleRoute, conditions)
}
