import { describe, expect, it } from 'vitest'
import { parseReleaseNotes } from './releaseNotes'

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
