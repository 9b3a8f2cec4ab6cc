import { themeTokens } from '../../ui'
import { renderCaret, renderSelection } from '../editor/noteCaret'
import { connectionToken } from './connectionToken'
import { aiNotesRoom, notesDocumentName, personalNotesRoom, proNotesRoom, roomOptionsFor } from './noteRooms'
import { displayedStatus } from './useCollaborationRoom'

describe('note rooms', () => {
  it('keeps the owner on the session and gives everyone else a room of their own', () => {
    expect(personalNotesRoom('s1', 'owner', 'owner')).toBe('s1')
    expect(personalNotesRoom('s1', 'owner', 'viewer')).toBe('s1-viewer')
    expect(personalNotesRoom('s1', 'owner', null)).toBe('s1')
    expect(proNotesRoom('s1')).toBe('s1-ProNotes')
    expect(aiNotesRoom('s1')).toBe('s1.aiNotes')
  })

  it('names every note document with its kind', () => {
    expect(notesDocumentName('s1')).toBe('notes:s1')
  })

  it('builds the room a host passes, with its user and without a token', () => {
    expect(roomOptionsFor({ serverUrl: 'ws://c', userName: 'Ada' }, 's1')).toEqual({
      serverUrl: 'ws://c',
      roomName: 's1',
      user: { name: 'Ada' },
    })
  })
})

describe("another client's caret", () => {
  // What the browser makes of a colour, to compare drawn colours whatever their notation.
  const computed = (colour: string) => {
    const probe = document.createElement('span')
    probe.style.borderColor = colour
    return probe.style.borderColor
  }
  const theme = themeTokens.color['collab-cursor']

  it.each([
    ['the colour the collaboration server gives', '#1f618d', '#1f618d'],
    ['a theme reference', 'var(--color-primary)', theme],
    ['"transparent", what the caret library makes of any colour not in hex', 'transparent', theme],
    ['text that is more than a colour', '#1f618d; background: url(https://example.com/)', theme],
    ['no colour', undefined, theme],
  ])('%s: drawn in %s', (_what, color, drawn) => {
    const caret = renderCaret({ name: 'Ada Lovelace', color })
    expect(caret.style.borderColor).toBe(computed(drawn))
    const label = caret.querySelector('.collaboration-carets__label') as HTMLElement
    expect(label.textContent).toBe('Ada Lovelace')
    expect(label.style.backgroundColor).toBe(computed(drawn))
    expect(renderSelection({ color }).style).toContain(drawn)
  })
})

describe('the token a connection sends', () => {
  it("is the room's own, else the build's fixed one, else a per-document token", () => {
    expect(connectionToken('notes:s1', 'given', 'fixed')).toBe('given')
    expect(connectionToken('notes:s1', undefined, 'fixed')).toBe('fixed')
    expect(typeof connectionToken('notes:s1', undefined, null)).toBe('function')
  })
})

describe('the status shown', () => {
  it.each([
    [{ socket: 'disconnected', authenticated: false, refused: false }, 'disconnected'],
    [{ socket: 'connecting', authenticated: false, refused: false }, 'connecting'],
    [{ socket: 'connected', authenticated: false, refused: false }, 'connecting'],
    [{ socket: 'connected', authenticated: true, refused: false }, 'connected'],
    [{ socket: 'connected', authenticated: false, refused: true }, 'disconnected'],
  ] as const)('%j → %s', (state, shown) => {
    expect(displayedStatus(state)).toBe(shown)
  })
})
