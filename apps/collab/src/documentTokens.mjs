// Checks the tokens the local server signs for one user, one document and one right.
import { createHmac, timingSafeEqual } from 'node:crypto'
import { readFileSync } from 'node:fs'
import { join } from 'node:path'

export const signingKeyFile = 'collab-secret'

/** Document names carry their kind; only these kinds are served. */
export const documentKinds = ['notes:']

export class TokenRefused extends Error {
  constructor(reason) {
    super(`Token refused: ${reason}`)
    // Hocuspocus hands `reason` to the client's authentication-failure event.
    this.reason = reason
  }
}

/** The local server's key from its data folder, as raw bytes. */
export function readSigningKey(dataDir) {
  const path = join(dataDir, signingKeyFile)
  const hex = readFileSync(path, 'utf8').trim()
  if (!/^[0-9a-f]{64}$/i.test(hex)) throw new Error(`${path} does not hold a 64-digit hexadecimal key`)
  return Buffer.from(hex, 'hex')
}

/**
 * The grant a token carries for `documentName`, or TokenRefused with the reason:
 * "malformed", "bad-signature", "wrong-document", "expired" or "unknown-kind".
 */
export function checkDocumentToken(key, token, documentName, nowMs = Date.now()) {
  if (!documentKinds.some((kind) => documentName.startsWith(kind))) throw new TokenRefused('unknown-kind')
  const parts = typeof token === 'string' ? token.split('.') : []
  if (parts.length !== 2 || parts[0] === '' || parts[1] === '') throw new TokenRefused('malformed')
  const [body, mac] = parts
  const expected = createHmac('sha256', key).update(body).digest()
  const given = Buffer.from(mac, 'base64url')
  if (given.length !== expected.length || !timingSafeEqual(given, expected)) throw new TokenRefused('bad-signature')

  let grant
  try {
    grant = JSON.parse(Buffer.from(body, 'base64url').toString('utf8'))
  } catch {
    throw new TokenRefused('malformed')
  }
  if (
    grant?.v !== 1 ||
    typeof grant.sub !== 'string' ||
    !['read', 'write'].includes(grant.right) ||
    !Number.isFinite(grant.exp)
  )
    throw new TokenRefused('malformed')
  if (grant.doc !== documentName) throw new TokenRefused('wrong-document')
  if (grant.exp <= nowMs) throw new TokenRefused('expired')
  return { userId: grant.sub, right: grant.right }
}
