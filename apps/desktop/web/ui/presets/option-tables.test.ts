import { cssVarName } from '../theme/tokens'
import {
  bookmarkColourOptions,
  bookmarkColourToken,
  speakerColourOptions,
  speakerTextClasses,
  validPanelIds,
} from './option-tables'
import { defaultSessionLayouts, type PresetLayout } from './session-layouts'

describe('bookmark colours', () => {
  it.each([
    ['red', '--color-bookmark-red'],
    ['purple', '--color-bookmark-purple'],
    ['magenta', '--color-bookmark-blue'],
    ['', '--color-bookmark-blue'],
  ])('%j draws with %s', (colour, variable) => {
    expect(cssVarName(bookmarkColourToken(colour))).toBe(variable)
  })

  it('offers the six colours in order', () => {
    expect(bookmarkColourOptions.map((option) => option.value)).toEqual([
      'red',
      'orange',
      'yellow',
      'green',
      'blue',
      'purple',
    ])
  })
})

describe('speaker tables', () => {
  it('offers white, then the ten speaker colours', () => {
    expect(speakerColourOptions.map(cssVarName)).toEqual([
      '--color-surface-white',
      ...Array.from({ length: 10 }, (_, index) => `--color-speaker-${index + 1}`),
    ])
    expect(speakerTextClasses).toHaveLength(10)
  })
})

describe('panel presets', () => {
  function panels(layout: PresetLayout): string[] {
    return typeof layout === 'string' ? [layout] : [...panels(layout.first), ...panels(layout.second)]
  }

  it.each([
    ['audio', ['transcript', 'notes']],
    ['video', ['video', 'transcript', 'notes']],
    ['pdf', ['document', 'notes']],
  ] as const)('%s opens %j, all of them panels that can be popped out', (type, expected) => {
    const ids = panels(defaultSessionLayouts[type])
    expect(ids).toEqual(expected)
    expect(ids.every((id) => validPanelIds.has(id))).toBe(true)
  })

  it('knows exactly the seven panel ids', () => {
    expect([...validPanelIds]).toEqual([
      'transcript',
      'notes',
      'proNotes',
      'assistant',
      'document',
      'bookmarks',
      'video',
    ])
    expect(validPanelIds.has('aiNotes')).toBe(false)
  })
})
