// Checks the tokens the local server signs for one user, one document and one right.
import { createHmac, timingSafeEqual } from 'node:crypto'
import { readFileSync } from 'node:fs'
import { join } from 'node:path'

export const signingKeyFile = 'collab-secret'

/** Document names carry their kind; only these kinds are served. */
export const documentKinds = ['notes:', 'caption:', 'chat:']

// "{payload}.{mac}", both URL-safe Base64 without padding; the MAC is 32 bytes.
const tokenForm = /^([A-Za-z0-9_-]+)\.([A-Za-z0-9_-]{43})$/
const roles = ['captioner', 'guest']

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

// A guest reads its caption room and writes only its own chat.
function guestMayOpen(grant) {
  if (grant.doc.startsWith('caption:')) return grant.right === 'read'
  return grant.doc.startsWith('chat:') && grant.doc.endsWith(`:${grant.sub}`)
}

/**
 * The grant a token carries for `documentName`, or TokenRefused with the reason:
 * "malformed", "bad-signature", "wrong-document", "expired" or "unknown-kind".
 * The grant: { userId, right, name, role (or null), expiresAt and issuedAt (epoch ms) }.
 */
export function checkDocumentToken(key, token, documentName, nowMs = Date.now()) {
  if (!documentKinds.some((kind) => documentName.startsWith(kind))) throw new TokenRefused('unknown-kind')
  const form = typeof token === 'string' ? tokenForm.exec(token) : null
  if (!form) throw new TokenRefused('malformed')
  const [, body, mac] = form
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
    typeof grant.doc !== 'string' ||
    !['read', 'write'].includes(grant.right) ||
    !Number.isFinite(grant.exp) ||
    !Number.isFinite(grant.iat) ||
    (grant.name !== undefined && typeof grant.name !== 'string') ||
    (grant.role !== undefined && !roles.includes(grant.role))
  )
    throw new TokenRefused('malformed')
  if (grant.doc !== documentName) throw new TokenRefused('wrong-document')
  if (grant.role === 'guest' && !guestMayOpen(grant)) throw new TokenRefused('wrong-document')
  if (grant.exp <= nowMs) throw new TokenRefused('expired')
  return {
    userId: grant.sub,
    right: grant.right,
    name: grant.name ?? '',
    role: grant.role ?? null,
    expiresAt: grant.exp,
    issuedAt: grant.iat,
  }
}
