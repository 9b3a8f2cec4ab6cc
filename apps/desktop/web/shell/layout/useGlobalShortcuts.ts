import { useHotkey } from '@tanstack/react-hotkeys'

export interface GlobalShortcutActions {
  /** Off while the onboarding tour runs. */
  enabled: boolean
  noteTaker: boolean
  settingsOpen: boolean
  goHome: () => void
  goRecord: () => void
  goArchive: () => void
  openSettings: () => void
  closeSettings: () => void
}

/** G then H, R, A or S, and Escape for the settings dialog. */
export function useGlobalShortcuts({
  enabled,
  noteTaker,
  settingsOpen,
  goHome,
  goRecord,
  goArchive,
  openSettings,
  closeSettings,
}: GlobalShortcutActions): void {
  useHotkey(['G', 'H'], goHome, { enabled })
  useHotkey(['G', 'R'], goRecord, { enabled: enabled && !noteTaker })
  useHotkey(['G', 'A'], goArchive, { enabled: enabled && !noteTaker })
  useHotkey(['G', 'S'], openSettings, { enabled })
  // Only while the settings dialog is open: otherwise menus, lists and popovers keep their Escape.
  useHotkey('Escape', closeSettings, { enabled: enabled && settingsOpen })
}
