import { captionerTags, tagForHotkey } from '../../captions'

describe('the caption tag keys', () => {
  it.each([
    ['Alt+I', '[inaudible]'],
    ['Alt+C', '[crosstalk]'],
    ['Alt+F', '[foreign]'],
    ['Alt+S', '[silence]'],
    ['Alt+L', '[laughter]'],
    ['Alt+M', '[music]'],
    ['Alt+A', '[applause]'],
    ['Alt+O', '[coughs]'],
    ['Alt+V', '[sneeze]'],
    ['Alt+R', '[cries]'],
    ['Alt+T', '[typing]'],
    ['Alt+B', '[noise interruption]'],
  ])('%s inserts %s', (hotkey, label) => {
    expect(tagForHotkey(hotkey)?.label).toBe(label)
  })

  it('binds every tag to its own key, and nothing else', () => {
    expect(new Set(captionerTags.map((tag) => tag.hotkey)).size).toBe(captionerTags.length)
    expect(tagForHotkey('Alt+X')).toBeUndefined()
    expect(tagForHotkey('I')).toBeUndefined()
  })
})
