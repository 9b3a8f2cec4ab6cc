import { beforeEach, describe, expect, it } from 'vitest'
import { maxPanesFor } from '../../ui'
import type { LayoutNode } from '../../ui'
import { applyPaneCap, togglePanelCapped } from './panelToggle'
import { defaultLayoutSettings, readSavedLayout, stripUnavailablePanels, type SessionAvailability } from './savedLayout'

const audio: SessionAvailability = {
  isVideo: false,
  isPdf: false,
  hasProNotes: false,
  showNotes: true,
  showStudyAssistant: true,
  isPodium: false,
}
const row = (first: LayoutNode, second: LayoutNode, splitPercentage = 50): LayoutNode => ({
  direction: 'row',
  first,
  second,
  splitPercentage,
})
const audioDefault = row('transcript', 'notes')

describe('reading the saved layout', () => {
  beforeEach(() => localStorage.clear())

  it.each([
    ['nothing stored', null, audioDefault, false],
    ['text that is not JSON', '{not json', audioDefault, false],
    ['a number', '42', audioDefault, false],
    [
      'a layout that is not a panel tree',
      JSON.stringify({ layout: { direction: 'diagonal', first: 'notes' } }),
      audioDefault,
      false,
    ],
    [
      'a split with a bad share',
      JSON.stringify({ layout: { direction: 'row', first: 'a', second: 'b', splitPercentage: 400 } }),
      audioDefault,
      false,
    ],
    [
      'a layout showing a panel twice',
      JSON.stringify({ layout: row('notes', row('transcript', 'notes')) }),
      audioDefault,
      false,
    ],
    ['a layout holding the retired details panel', JSON.stringify({ layout: row('details', 'notes') }), 'notes', true],
    ['a layout of nothing but details', JSON.stringify({ layout: 'details' }), audioDefault, true],
    ['a bare tree', JSON.stringify(row('bookmarks', 'notes', 30)), row('bookmarks', 'notes', 30), true],
  ])('%s', (_name, stored, layout, saved) => {
    if (stored !== null) localStorage.setItem('qv-session-viewer-layout-audio', stored)
    const read = readSavedLayout('audio', false)
    expect(read.layout).toEqual(layout)
    expect(read.saved).toBe(saved)
    if (stored === null || !saved) expect(read).toMatchObject(defaultLayoutSettings)
  })

  it('keeps good settings and defaults only the bad ones', () => {
    const stored = {
      layout: 'notes',
      dock: 'top',
      showWaveform: 'yes',
      captionFontSize: 'xl',
      captionOverlayOverride: null,
    }
    localStorage.setItem('qv-session-viewer-layout-audio', JSON.stringify(stored))
    expect(readSavedLayout('audio', false)).toMatchObject({
      dock: 'top',
      showWaveform: false,
      captionFontSize: 'xl',
      captionOverlayOverride: null,
    })
  })

  it('reads the untyped key only when the type has none, and gives a podium its AI notes', () => {
    localStorage.setItem('qv-session-viewer-layout', JSON.stringify({ layout: 'quiz' }))
    expect(readSavedLayout('video', false).layout).toBe('quiz')
    localStorage.setItem('qv-session-viewer-layout-video', JSON.stringify({ layout: 'video' }))
    expect(readSavedLayout('video', false).layout).toBe('video')
    localStorage.clear()
    expect(readSavedLayout('audio', true).layout).toEqual(row(audioDefault, 'aiNotes', 66))
  })
})

describe('stripping the panels a session cannot show', () => {
  const everything: LayoutNode = {
    direction: 'row',
    children: [
      'video',
      'document',
      'transcript',
      'notes',
      'proNotes',
      'aiNotes',
      'bookmarks',
      'assistant',
      'quiz',
      'mystery',
    ],
  }
  const ids = (layout: LayoutNode | null) =>
    JSON.stringify(layout)
      .match(/[a-zA-Z]+/g)
      ?.filter((word) => !['direction', 'row', 'children', 'splitPercentages'].includes(word))

  it.each<[string, Partial<SessionAvailability>, string[]]>([
    ['audio', {}, ['transcript', 'notes', 'bookmarks', 'assistant', 'quiz']],
    ['video', { isVideo: true }, ['video', 'transcript', 'notes', 'bookmarks', 'assistant', 'quiz']],
    ['document', { isPdf: true }, ['document', 'notes', 'assistant', 'quiz']],
    [
      'note-taker',
      { hasProNotes: true, showNotes: false, showStudyAssistant: false },
      ['transcript', 'proNotes', 'bookmarks', 'quiz'],
    ],
    ['podium', { isPodium: true }, ['transcript', 'notes', 'aiNotes', 'bookmarks', 'assistant', 'quiz']],
  ])('%s', (_name, flags, kept) => {
    expect(ids(stripUnavailablePanels(everything, { ...audio, ...flags }))).toEqual(kept)
  })

  it('a layout of panels the session cannot show leaves nothing', () => {
    expect(stripUnavailablePanels(row('video', 'document'), audio)).toBeNull()
  })
})

describe('pane caps', () => {
  const order = ['video', 'document', 'transcript', 'notes', 'proNotes', 'aiNotes', 'bookmarks', 'assistant', 'quiz']
  const three: LayoutNode = row(row('transcript', 'notes'), 'bookmarks', 70)

  it.each([
    ['wide', false, false, three],
    ['narrow', true, false, row('transcript', 'notes')],
    ['extra-small', true, true, 'transcript'],
  ])('a %s window with three panels open', (_name, narrow, extraSmall, expected) => {
    expect(applyPaneCap(three, order, maxPanesFor(narrow, extraSmall))).toEqual(expected)
  })

  it('opening a panel at the cap replaces the latest in the panel order, split 70', () => {
    expect(togglePanelCapped(row('transcript', 'notes'), 'bookmarks', order, 2, 600, 800)).toEqual(
      row('transcript', 'bookmarks', 70),
    )
    expect(togglePanelCapped('notes', 'transcript', order, 1, 400, 800)).toBe('transcript')
  })

  it('below the cap a panel joins beside the layout, as a column when a row would be too narrow', () => {
    expect(togglePanelCapped('notes', 'bookmarks', order, Infinity, 1200, 800)).toEqual(row('notes', 'bookmarks', 70))
    expect(togglePanelCapped('notes', 'bookmarks', order, Infinity, 600, 1000)).toEqual({
      direction: 'column',
      first: 'notes',
      second: 'bookmarks',
      splitPercentage: 70,
    })
    expect(togglePanelCapped(row('transcript', 'notes'), 'notes', order, 2, 600, 800)).toBe('transcript')
  })
})
