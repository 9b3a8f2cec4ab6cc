import { captionerTagGroups, captionerTags, captionLanguages } from './captionTables'

describe('the caption tables', () => {
  it('groups the tags in order of first appearance, rows in table order', () => {
    expect(captionerTagGroups.map(([group, rows]) => [group, rows.map((row) => row.key)])).toEqual([
      ['Speech', ['inaudible', 'crosstalk', 'foreign']],
      ['Sound', ['silence', 'laughter', 'music', 'applause', 'coughs', 'sneeze', 'cries', 'typing', 'noise']],
    ])
  })

  it('every tag has its own hotkey; the languages start with automatic detection', () => {
    expect(new Set(captionerTags.map((tag) => tag.hotkey)).size).toBe(captionerTags.length)
    expect(captionLanguages[0]).toEqual({ code: '', label: 'Auto-detect' })
    expect(captionLanguages).toHaveLength(17)
  })
})
