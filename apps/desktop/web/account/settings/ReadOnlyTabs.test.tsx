import { render, screen, within } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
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

  it('a note-taker sees only navigation (three rows) and tables (five)', () => {
    render(<KeyboardShortcutsTab noteTaker platform="linux" />)
    expect(groups()).toEqual(['shortcuts-navigation', 'shortcuts-tables'])
    const rows = (id: string) => within(document.getElementById(id)!.closest('section')!).getAllByRole('listitem')
    expect(rows('shortcuts-navigation').map((row) => row.firstChild?.textContent)).toEqual([
      'Go to Home',
      'Open Settings',
      'Close dialog',
    ])
    expect(rows('shortcuts-tables')).toHaveLength(5)
  })

  it('everyone else also sees the dashboard, the session viewer and recording', () => {
    render(<KeyboardShortcutsTab noteTaker={false} platform="linux" />)
    expect(groups()).toEqual([
      'shortcuts-navigation',
      'shortcuts-dashboard',
      'shortcuts-session-viewer',
      'shortcuts-recording',
      'shortcuts-tables',
    ])
    expect(screen.getAllByText('then')).toHaveLength(4)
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
