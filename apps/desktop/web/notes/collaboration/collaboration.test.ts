import { caretColourFor, caretPalette } from '../editor/noteCaret'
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

  it('builds the room a host passes, in the caret colour of its user and without a token', () => {
    expect(roomOptionsFor({ serverUrl: 'ws://c', userName: 'Ada' }, 's1')).toEqual({
      serverUrl: 'ws://c',
      roomName: 's1',
      user: { name: 'Ada', color: caretColourFor('Ada') },
    })
  })

  it('gives the same name the same caret colour, and names apart colours apart', () => {
    const names = ['Ada', 'Grace', 'Alan', 'owner Tester', 'Second Reader']
    const colours = names.map(caretColourFor)
    expect(colours.every((colour) => (caretPalette as readonly string[]).includes(colour))).toBe(true)
    expect(names.map(caretColourFor)).toEqual(colours)
    expect(caretColourFor('owner Tester')).not.toBe(caretColourFor('Second Reader'))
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
