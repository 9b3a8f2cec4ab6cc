// Caret colours: the palette entry a user takes, and who holds which in a document.
import assert from 'node:assert/strict'
import { test } from 'node:test'
import { caretPalette, createCaretColours, pickCaretColour } from '../src/caretColours.mjs'

const size = caretPalette.length
// The palette entry `offset` places after the one the user starts from.
const from = (userId, offset) =>
  caretPalette[(caretPalette.indexOf(pickCaretColour(userId, new Set())) + offset) % size]

test('a user takes the first colour from their own start that nobody else holds', () => {
  const all = (userId) => Array.from({ length: size }, (_, offset) => from(userId, offset))
  const cases = [
    ['nobody holds one', () => [], 0],
    ['their own is held', (id) => [from(id, 0)], 1],
    ['their own and the next are held', (id) => [from(id, 0), from(id, 1)], 2],
    ['a later one is held, theirs is not', (id) => [from(id, 3)], 0],
    ['all but one are held', (id) => all(id).filter((_, offset) => offset !== 5), 5],
    ['all are held: their own, shared', (id) => all(id), 0],
  ]
  for (const userId of ['ada', 'grace', '8f14e45f-ceea-467a-9575-1a5d1a2b7e3c'])
    for (const [what, held, offset] of cases)
      assert.equal(pickCaretColour(userId, new Set(held(userId))), from(userId, offset), `${userId}: ${what}`)
  assert.equal(pickCaretColour('ada', new Set()), pickCaretColour('ada', new Set()), 'the same start every time')
})

function fakeConnection() {
  const closers = []
  return { onClose: (callback) => closers.push(callback), close: () => closers.forEach((callback) => callback()) }
}

test('everyone present in a document holds a colour nobody else there holds', () => {
  const carets = createCaretColours()
  const users = Array.from({ length: size }, (_, index) => `user-${index}`)
  const colours = users.map((userId) => carets.colourOf('notes:a', userId, fakeConnection()))
  assert.equal(new Set(colours).size, size, colours.join(' '))
  // Each alone in another document starts from their own colour again.
  assert.deepEqual(
    users.map((userId) => carets.colourOf(`notes:${userId}`, userId, fakeConnection())),
    users.map((userId) => pickCaretColour(userId, new Set())),
  )
})

test('a user keeps their colour across their connections, and hands it back when the last closes', () => {
  const carets = createCaretColours()
  // Three users who start from the same colour.
  const start = (userId) => pickCaretColour(userId, new Set())
  const [first, second, third] = Array.from({ length: 200 }, (_, n) => `user-${n}`).filter(
    (userId) => start(userId) === start('user-0'),
  )
  assert.ok(third, 'three users found who start alike')
  const [window1, window2] = [fakeConnection(), fakeConnection()]
  const own = carets.colourOf('notes:a', first, window1)
  assert.equal(carets.colourOf('notes:a', first, window2), own, 'the same in a second window')
  const other = carets.colourOf('notes:a', second, fakeConnection())
  assert.notEqual(other, own, 'the second user takes another')

  window1.close()
  assert.equal(carets.colourOf('notes:a', first, window2), own, 'kept while a window is open')
  window2.close()
  assert.equal(carets.colourOf('notes:a', second, fakeConnection()), other, 'the second user keeps theirs')
  assert.equal(carets.colourOf('notes:a', third, fakeConnection()), own, "the first user's colour is free again")
})
