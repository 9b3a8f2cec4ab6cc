import { describe, expect, it } from 'vitest'
import packageJson from '../../package.json'
import { parseReleaseNotes } from './releaseNotes'
import { releaseNotesMarkdown } from './releaseNotesMarkdown'

const packageVersion = packageJson.version

describe('release notes', () => {
  it('reads releases, sections and highlights, skipping what comes before the first release', () => {
    const markdown = [
      '# Release notes',
      '---',
      '## Unreleased',
      '### Added',
      '- not yet',
      '## v1.2.3 - 12 March 2026 ',
      '- straight under the heading',
      '### Fixed',
      '- **Bold** item ',
      '## Not a release',
      '- counts for 1.2.3',
      '### Changed',
      '- moved',
      '## v1.2.2 -  1 March 2026',
      'plain text is ignored',
    ].join('\n')
    expect(parseReleaseNotes(markdown)).toEqual([
      {
        version: '1.2.3',
        date: '12 March 2026',
        highlights: ['straight under the heading', '**Bold** item', 'counts for 1.2.3', 'moved'],
        sections: [
          { title: 'Fixed', items: ['**Bold** item', 'counts for 1.2.3'] },
          { title: 'Changed', items: ['moved'] },
        ],
      },
      { version: '1.2.2', date: '1 March 2026', highlights: [], sections: [] },
    ])
  })

  it('gives nothing without a release heading', () => {
    expect(parseReleaseNotes('## Unreleased\n### Added\n- soon')).toEqual([])
  })
})

describe('the program’s own release notes', () => {
  const releases = parseReleaseNotes(releaseNotesMarkdown)

  it('are newest first, start at the program’s version and leave the unreleased block out', () => {
    expect(releases.length).toBeGreaterThan(0)
    expect(releases[0]?.version).toBe(packageVersion)
    expect(releases.map((release) => release.version)).toEqual(
      [...releases.map((release) => release.version)].sort((a, b) => b.localeCompare(a, 'en', { numeric: true })),
    )
    expect(releases.flatMap((release) => release.highlights)).not.toContain('Nothing yet.')
    for (const release of releases) expect(release.date).toMatch(/^[A-Z][a-z]+ \d{1,2}, \d{4}$/)
  })

  it('use only the section titles the tab knows', () => {
    const titles = new Set(releases.flatMap((release) => release.sections.map((section) => section.title)))
    expect(
      [...titles].every((title) =>
        ['New Features', 'Improvements', 'Bug Fixes', 'Accessibility improvements'].includes(title),
      ),
    ).toBe(true)
  })
})

describe('malformed release notes', () => {
  it.each([
    ['a heading without the "v"', '## 1.0.0 - May 1, 2026\n- lost', []],
    ['a heading without a date', '## v1.0.0\n- lost', []],
    [
      'an indented sub-item',
      '## v1.0.0 - May 1, 2026\n### Bug Fixes\n- kept\n  - **sub** item',
      [
        {
          version: '1.0.0',
          date: 'May 1, 2026',
          highlights: ['kept'],
          sections: [{ title: 'Bug Fixes', items: ['kept'] }],
        },
      ],
    ],
    [
      'a section without items',
      '## v1.0.0 - May 1, 2026\n### Improvements\n',
      [{ version: '1.0.0', date: 'May 1, 2026', highlights: [], sections: [{ title: 'Improvements', items: [] }] }],
    ],
    ['nothing at all', '', []],
  ])('%s', (_, markdown, expected) => {
    expect(parseReleaseNotes(markdown)).toEqual(expected)
  })
})
