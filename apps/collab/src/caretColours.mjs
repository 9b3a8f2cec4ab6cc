// Caret colours: each user present in a document holds one that nobody else there holds
// (while the palette lasts), kept for as long as any of their connections to it is open.

/** Colours that each keep a white name label readable. */
export const caretPalette = ['#b03a2e', '#a04000', '#7d6608', '#1e8449', '#117864', '#1f618d', '#6c3483', '#9b2d6f']

// Where a user's search starts, from their id: a user mostly keeps one colour from note to note.
function startOf(userId) {
  let hash = 0x811c9dc5
  for (const character of userId) hash = Math.imul(hash ^ (character.codePointAt(0) ?? 0), 0x01000193)
  return (hash >>> 0) % caretPalette.length
}

/** The colour a user takes beside those `held` by others: the first free one from their start. */
export function pickCaretColour(userId, held) {
  const start = startOf(userId)
  for (let step = 0; step < caretPalette.length; step += 1) {
    const colour = caretPalette[(start + step) % caretPalette.length]
    if (!held.has(colour)) return colour
  }
  // More people than colours: some share.
  return caretPalette[start]
}

/**
 * The colours held in each document. `colourOf(documentName, userId, connection)` gives the
 * user's, taking one on their first connection; `connection.onClose` hands it back once the
 * user's last connection to the document closes.
 */
const heldIn = (users) => new Set([...users.values()].map((holder) => holder.colour))

export function createCaretColours() {
  const documents = new Map() // name → Map(user id → { colour, connections })

  function colourOf(documentName, userId, connection) {
    const users = documents.get(documentName) ?? new Map()
    documents.set(documentName, users)
    const holder = users.get(userId) ?? { colour: pickCaretColour(userId, heldIn(users)), connections: new Set() }
    users.set(userId, holder)
    if (!holder.connections.has(connection)) {
      holder.connections.add(connection)
      connection.onClose(() => {
        holder.connections.delete(connection)
        if (holder.connections.size > 0 || users.get(userId) !== holder) return
        users.delete(userId)
        if (users.size === 0 && documents.get(documentName) === users) documents.delete(documentName)
      })
    }
    return holder.colour
  }

  return { colourOf }
}
