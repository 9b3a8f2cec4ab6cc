// The rights the local server has withdrawn, read from the record it keeps in its data
// folder: "{stamp} {target}" lines, each refusing every token stamped at or before it for
// what the target names, and "{stamp} *" refusing every such token whatever it names.
import { readFileSync } from 'node:fs'
import { join } from 'node:path'

export const rightsWithdrawnFile = 'collab-rights-withdrawn'
const everyToken = '*'

/**
 * Whether a withdrawal's target names a connection: a user id names all of that user's,
 * "notes:{id}" every one to a session's notes (the name itself and the names built on it
 * with "-" or "."), "caption:{id}" the guests' in a caption room and their chats.
 */
export function targetNames(target, { userId, role, documentName }) {
  if (target.startsWith('notes:'))
    return documentName === target || documentName.startsWith(`${target}-`) || documentName.startsWith(`${target}.`)
  if (target.startsWith('caption:'))
    return (
      role === 'guest' &&
      (documentName === target || documentName.startsWith(`chat:${target.slice('caption:'.length)}:`))
    )
  return userId === target
}

function readLines(path) {
  let text
  try {
    text = readFileSync(path, 'utf8')
  } catch (error) {
    if (error.code === 'ENOENT') return []
    throw error
  }
  // A last line without its newline is still being written.
  return text.split('\n').slice(0, -1)
}

/**
 * The record as it stands, read again by `update()` whenever the file changes; each
 * withdrawal first seen then goes to `onWithdrawn(target, stamp)`. The file is the local
 * server's to bound; what is held here is what it holds.
 */
export function openRightsRecord(dataDir, onWithdrawn) {
  const path = join(dataDir, rightsWithdrawnFile)
  let floor = 0 // every token stamped at or before it is refused
  let latest = new Map() // target → its newest withdrawal's stamp
  let seen = 0 // the newest stamp read so far

  function read() {
    const fresh = []
    const targets = new Map()
    let newest = seen
    for (const line of readLines(path)) {
      const space = line.indexOf(' ')
      const stamp = Number(line.slice(0, space))
      const target = line.slice(space + 1)
      if (space < 1 || !Number.isSafeInteger(stamp) || target === '') continue
      if (target === everyToken) floor = Math.max(floor, stamp)
      else targets.set(target, Math.max(targets.get(target) ?? 0, stamp))
      if (stamp > seen && target !== everyToken) fresh.push([target, stamp])
      newest = Math.max(newest, stamp)
    }
    for (const [target, stamp] of targets) if (stamp <= floor) targets.delete(target)
    latest = targets
    seen = newest
    return fresh
  }
  read()

  return {
    /** Whether a token of `grant` ({userId, role, documentName, issuedAt}) has been withdrawn. */
    refuses(grant) {
      if (grant.issuedAt <= floor) return true
      for (const [target, stamp] of latest) if (grant.issuedAt <= stamp && targetNames(target, grant)) return true
      return false
    },
    update() {
      for (const [target, stamp] of read()) onWithdrawn(target, stamp)
    },
  }
}
