// Presence (awareness) as the server lets it through: each connection presents one client
// id of its own, with a small state, and touches no one else's.

/** Claims of client ids, per document, each held by the connection that presented it first. */
export function createPresenceClaims() {
  const owners = new WeakMap() // document → Map(client id → connection)
  const claimed = new WeakMap() // connection → its client id

  const ownersOf = (document) => {
    let map = owners.get(document)
    if (!map) owners.set(document, (map = new Map()))
    return map
  }

  /**
   * Whether `connection` may write the state of `clientId`: its own, one nobody holds while
   * it holds none (then it is claimed), or one held by another connection of the same user
   * (a reconnect whose old socket has not closed yet), which passes to it.
   */
  function mayWrite(document, connection, clientId) {
    const map = ownersOf(document)
    const owner = map.get(clientId)
    if (owner === connection) return true
    const sameUser = owner !== undefined && owner.context?.userId === connection.context?.userId
    if (owner !== undefined && !sameUser) return false
    if (claimed.has(connection) || !document.hasConnection(connection)) return false
    if (owner !== undefined) claimed.delete(owner)
    map.set(clientId, connection)
    claimed.set(connection, clientId)
    connection.onClose(() => {
      if (map.get(clientId) === connection) map.delete(clientId)
    })
    return true
  }

  /** Whether `connection` holds `clientId`, and so may withdraw its state. */
  const holds = (document, connection, clientId) => owners.get(document)?.get(clientId) === connection

  return { mayWrite, holds }
}
