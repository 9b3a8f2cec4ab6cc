// The keys the features bind, as the shortcuts tab lists them. The tab binds nothing itself.
// Fixed English in every display language, like the key names.
import { formatForDisplay } from '@tanstack/react-hotkeys'

export interface Shortcut {
  /** " then " separates keys pressed one after the other. */
  keys: string
  description: string
}

export interface ShortcutGroup {
  title: string
  shortcuts: readonly Shortcut[]
}

const navigation: readonly (Shortcut & { noteTakers: boolean })[] = [
  { keys: 'G then H', description: 'Go to Home', noteTakers: true },
  { keys: 'G then R', description: 'Go to Record', noteTakers: false },
  { keys: 'G then A', description: 'Go to Archive', noteTakers: false },
  { keys: 'G then S', description: 'Open Settings', noteTakers: true },
  { keys: 'Escape', description: 'Close dialog / Go back', noteTakers: true },
]

const dashboard: ShortcutGroup = {
  title: 'Dashboard',
  shortcuts: [
    { keys: '/', description: 'Focus search' },
    { keys: 'Mod+K', description: 'Focus search' },
  ],
}

const sessionViewer: ShortcutGroup = {
  title: 'Session Viewer',
  shortcuts: [
    { keys: 'K', description: 'Play / Pause' },
    { keys: 'J', description: 'Skip back 10s' },
    { keys: 'L', description: 'Skip forward 10s' },
    { keys: 'M', description: 'Mute / Unmute' },
    { keys: 'Mod+;', description: 'Toggle Moving Audio Toolbar' },
    { keys: 'Mod+↑ ↓ ← →', description: 'Move Audio Toolbar' },
    { keys: '↑ ↓ ← →', description: 'Move Audio Toolbar (when active)' },
    { keys: 'Escape', description: 'Stop Moving Audio Toolbar' },
    { keys: 'Mod+\\', description: 'Focus Text Selection Toolbar' },
  ],
}

const tables: ShortcutGroup = {
  title: 'Tables',
  shortcuts: [
    { keys: 'Tab', description: 'Move between rows' },
    { keys: 'Enter', description: 'Open item' },
    { keys: 'Space', description: 'Select / Deselect' },
    { keys: '→', description: 'Enter row controls' },
    { keys: '← / Escape', description: 'Exit row controls' },
  ],
}

/** The groups a user sees: note-takers only the keys of their own pages. */
export function shortcutGroups(noteTaker: boolean): ShortcutGroup[] {
  const navigationGroup: ShortcutGroup = {
    title: 'Navigation',
    shortcuts: navigation
      .filter((shortcut) => shortcut.noteTakers || !noteTaker)
      .map(({ keys, description }) => ({ keys, description })),
  }
  return noteTaker ? [navigationGroup, tables] : [navigationGroup, dashboard, sessionViewer, tables]
}

/** The word between keys pressed one after the other, untranslated like the rest of the tables. */
export const keySequenceWord = 'then'

/** The keycaps of one shortcut, with Mod and "/" written as the platform writes them. */
export function keycaps(keys: string, platform: 'mac' | 'windows' | 'linux'): string[] {
  return keys.split(` ${keySequenceWord} `).map((part) => {
    if (part === '/') return formatForDisplay('/', { platform })
    if (!part.startsWith('Mod+')) return part
    const rest = part.slice('Mod+'.length)
    // The library's own word for Mod, taken from a chord it can write.
    const modifier = formatForDisplay('Mod+K', { platform }).replace(/[\s+]*K$/, '')
    return platform === 'mac' ? `${modifier} ${rest}` : `${modifier}+${rest}`
  })
}
