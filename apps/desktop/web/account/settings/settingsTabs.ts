export const settingsTabs = [
  { id: 'account', labelKey: 'settings.account' },
  { id: 'support', labelKey: 'settings.support' },
  { id: 'customisation', labelKey: 'settings.customisation' },
  { id: 'shortcuts', labelKey: 'settings.shortcuts' },
  { id: 'whats-new', labelKey: 'settings.releaseNotes' },
] as const

export type SettingsTabId = (typeof settingsTabs)[number]['id']

export function isSettingsTab(id: string | null | undefined): id is SettingsTabId {
  return settingsTabs.some((tab) => tab.id === id)
}
