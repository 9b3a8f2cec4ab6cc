import { createPersistedStore } from './persistence'
import { registerReset } from './resetRegistry'
import type { BulletStyle, DateFormat, TextSize } from './uiPreferenceOptions'

// Stored values are not checked on load: readers fall back when a value is outside its table.
export interface UiPreferences {
  sidebarWidth: number
  sidebarCollapsed: boolean
  displayLanguage: string
  dateFormat: DateFormat
  textSize: TextSize
  bulletStyle: BulletStyle
  settingsOpen: boolean
  settingsTab: string | null
  currentSessionUploadId: string | null
}

export interface UiPreferencesActions {
  setSidebarWidth: (width: number) => void
  setSidebarCollapsed: (collapsed: boolean) => void
  setDisplayLanguage: (code: string) => void
  setDateFormat: (value: DateFormat) => void
  setTextSize: (value: TextSize) => void
  setBulletStyle: (value: BulletStyle) => void
  setSettingsOpen: (open: boolean, tab?: string) => void
  setCurrentSessionUploadId: (id: string | null) => void
  reset: () => void
}

export type UiPreferencesState = UiPreferences & UiPreferencesActions

export const uiPreferenceDefaults: UiPreferences = {
  sidebarWidth: 320,
  sidebarCollapsed: false,
  displayLanguage: 'en-US',
  dateFormat: 'DD/MM/YYYY',
  textSize: 'medium',
  bulletStyle: 'disc',
  settingsOpen: false,
  settingsTab: null,
  currentSessionUploadId: null,
}

export const sidebarWidthMin = 260
export const sidebarWidthMax = 640

export function createUiPreferencesStore() {
  return createPersistedStore<UiPreferencesState>(
    {
      key: 'qv-ui',
      dataFields: Object.keys(uiPreferenceDefaults) as (keyof UiPreferences)[],
      persistedFields: ['sidebarWidth', 'sidebarCollapsed', 'displayLanguage', 'dateFormat', 'textSize', 'bulletStyle'],
    },
    (set) => ({
      ...uiPreferenceDefaults,
      setSidebarWidth: (width) => set({ sidebarWidth: Math.min(sidebarWidthMax, Math.max(sidebarWidthMin, width)) }),
      setSidebarCollapsed: (sidebarCollapsed) => set({ sidebarCollapsed }),
      setDisplayLanguage: (displayLanguage) => set({ displayLanguage }),
      setDateFormat: (dateFormat) => set({ dateFormat }),
      setTextSize: (textSize) => set({ textSize }),
      setBulletStyle: (bulletStyle) => set({ bulletStyle }),
      setSettingsOpen: (open, tab) => set({ settingsOpen: open, settingsTab: open ? (tab ?? null) : null }),
      setCurrentSessionUploadId: (currentSessionUploadId) => set({ currentSessionUploadId }),
      reset: () => set({ ...uiPreferenceDefaults }),
    }),
  )
}

export const useUiPreferencesStore = createUiPreferencesStore()
export const UiPreferencesStore = useUiPreferencesStore

registerReset('UI preferences', () => useUiPreferencesStore.getState().reset())
