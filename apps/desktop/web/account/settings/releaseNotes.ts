// The release notes' Markdown, read into releases for the settings' "what's new" tab.

export interface ReleaseSection {
  title: string
  items: string[]
}

export interface Release {
  version: string
  date: string
  /** Every item of the release, in or out of a section. */
  highlights: string[]
  sections: ReleaseSection[]
}

const releaseHeading = /^## v(\S+)\s*-\s*(.+)/
const sectionHeading = /^### (.+)/

export function parseReleaseNotes(markdown: string): Release[] {
  const releases: Release[] = []
  let release: Release | null = null
  let section: ReleaseSection | null = null

  const closeSection = () => {
    if (section && release) release.sections.push(section)
    section = null
  }
  const closeRelease = () => {
    closeSection()
    if (release) releases.push(release)
    release = null
  }

  for (const line of markdown.split('\n')) {
    const heading = releaseHeading.exec(line)
    if (heading) {
      closeRelease()
      release = { version: heading[1] ?? '', date: (heading[2] ?? '').trim(), highlights: [], sections: [] }
      continue
    }
    if (!release) continue
    const open: Release = release
    const sectionMatch = sectionHeading.exec(line)
    if (sectionMatch) {
      closeSection()
      section = { title: (sectionMatch[1] ?? '').trim(), items: [] }
    } else if (line.startsWith('- ')) {
      const item = line.slice(2).trim()
      ;(section as ReleaseSection | null)?.items.push(item)
      open.highlights.push(item)
    }
  }
  closeRelease()
  return releases
}
