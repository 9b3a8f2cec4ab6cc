import { act, render, screen, within } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { i18nInstance } from '../../i18n'
import { KeyboardShortcutsTab } from './KeyboardShortcutsTab'
import { parseReleaseNotes } from './releaseNotes'
import { keycaps } from './shortcutGroups'
import { WhatsNewTab } from './WhatsNewTab'

const notes = [
  '## v2.0.0 - May 29, 2026',
  '### New Features',
  '- **Bold lead** - and the rest `as written`',
  '  - a sub-item',
  '### Bug Fixes',
  '- fixed',
  '### Accessibility improvements',
  '- focus',
  '---',
  '## v1.9.0 - May 1, 2026',
  '- only a highlight',
].join('\n')

describe('the release-notes tab', () => {
  it('shows the current release with its pills in order, then the earlier ones', () => {
    render(<WhatsNewTab releases={parseReleaseNotes(notes)} />)
    expect(screen.getByText('Released May 29, 2026')).toBeInTheDocument()
    const pills = [...document.querySelectorAll('[data-section-pill]')]
    expect(pills.map((pill) => [pill.textContent, pill.className.match(/text-[\w-]+$/)?.[0]])).toEqual([
      ['New Features', 'text-status-success'],
      ['Bug Fixes', 'text-status-warning'],
      ['Accessibility improvements', 'text-muted-foreground'],
    ])
    expect(screen.getByText('Bold lead - and the rest `as written`')).toBeInTheDocument()
    expect(screen.queryByText(/a sub-item/)).toBeNull()
    expect(screen.getByRole('heading', { name: 'Previous Updates' })).toBeInTheDocument()
    expect(screen.getByText('only a highlight')).toBeInTheDocument()
  })
})

describe('the shortcuts tab', () => {
  const groups = () => screen.getAllByRole('region').map((region) => region.getAttribute('aria-labelledby'))
  // Each row as its description and its keycaps, "then" standing between keys pressed in turn.
  const rows = (id: string) =>
    within(document.getElementById(id)!.closest('section')!)
      .getAllByRole('listitem')
      .map((row) => `${row.firstChild?.textContent}: ${row.lastChild?.textContent}`)

  it('a note-taker sees only navigation (three rows) and tables (five)', () => {
    render(<KeyboardShortcutsTab noteTaker platform="linux" />)
    expect(groups()).toEqual(['shortcuts-navigation', 'shortcuts-tables'])
    expect(rows('shortcuts-navigation')).toEqual([
      'Go to Home: GthenH',
      'Open Settings: GthenS',
      'Close dialog / Go back: Escape',
    ])
    expect(rows('shortcuts-tables')).toHaveLength(5)
  })

  it('everyone else sees four groups, in fixed English whatever the display language', async () => {
    await act(() => i18nInstance.changeLanguage('fr-FR'))
    try {
      render(<KeyboardShortcutsTab noteTaker={false} platform="linux" />)
      expect(groups()).toEqual([
        'shortcuts-navigation',
        'shortcuts-dashboard',
        'shortcuts-session-viewer',
        'shortcuts-tables',
      ])
      expect(rows('shortcuts-navigation')).toEqual([
        'Go to Home: GthenH',
        'Go to Record: GthenR',
        'Go to Archive: GthenA',
        'Open Settings: GthenS',
        'Close dialog / Go back: Escape',
      ])
      expect(rows('shortcuts-dashboard')).toEqual(['Focus search: /', 'Focus search: Ctrl+K'])
      expect(rows('shortcuts-session-viewer')).toEqual([
        'Play / Pause: K',
        'Skip back 10s: J',
        'Skip forward 10s: L',
        'Mute / Unmute: M',
        'Toggle Moving Audio Toolbar: Ctrl+;',
        'Move Audio Toolbar: Ctrl+↑ ↓ ← →',
        'Move Audio Toolbar (when active): ↑ ↓ ← →',
        'Stop Moving Audio Toolbar: Escape',
        'Focus Text Selection Toolbar: Ctrl+\\',
      ])
      expect(rows('shortcuts-tables')).toEqual([
        'Move between rows: Tab',
        'Open item: Enter',
        'Select / Deselect: Space',
        'Enter row controls: →',
        'Exit row controls: ← / Escape',
      ])
      expect(screen.getAllByText('then')).toHaveLength(4)
    } finally {
      await act(() => i18nInstance.changeLanguage('en-US'))
    }
  })

  it.each([
    ['Mod+K', 'linux', ['Ctrl+K']],
    ['Mod+K', 'windows', ['Ctrl+K']],
    ['Mod+K', 'mac', ['⌘ K']],
    ['Mod+↑ ↓ ← →', 'mac', ['⌘ ↑ ↓ ← →']],
    ['G then S', 'linux', ['G', 'S']],
    ['← / Escape', 'linux', ['← / Escape']],
    ['/', 'mac', ['/']],
  ] as const)('%s on %s is written %j', (keys, platform, caps) => {
    expect(keycaps(keys, platform)).toEqual(caps)
  })
})
