import assert from 'node:assert/strict'
import { test } from 'node:test'
import { checkDocumentToken } from '../src/documentTokens.mjs'
import { signToken } from './collabClients.mjs'

const key = Buffer.alloc(32, 7)
const sign = (grant, withKey = key) => signToken(withKey, grant)
const now = 1_800_000_000_000
const grant = { v: 1, sub: 'user-1', doc: 'notes:s-1', right: 'write', exp: now + 60_000, iat: now - 1_000 }

test('a token admits its user to its document with its right', () => {
  assert.deepEqual(checkDocumentToken(key, sign({ ...grant, name: 'Una' }), 'notes:s-1', now), {
    userId: 'user-1',
    right: 'write',
    name: 'Una',
    role: null,
    expiresAt: now + 60_000,
    issuedAt: now - 1_000,
  })
  const guest = { ...grant, sub: 'g-1', name: 'Guest G', role: 'guest' }
  assert.equal(checkDocumentToken(key, sign({ ...guest, doc: 'chat:s-1:g-1' }), 'chat:s-1:g-1', now).role, 'guest')
  assert.equal(
    checkDocumentToken(key, sign({ ...guest, doc: 'caption:s-1', right: 'read' }), 'caption:s-1', now).right,
    'read',
  )
  assert.deepEqual(checkDocumentToken(key, sign({ ...grant, right: 'read' }), 'notes:s-1', now).right, 'read')
})

test('tokens are refused for a reason', () => {
  const valid = sign(grant)
  const cases = [
    ['another document', valid, 'notes:s-2', 'wrong-document'],
    ['a document without a kind', sign({ ...grant, doc: 's-1' }), 's-1', 'unknown-kind'],
    ['an expired token', sign({ ...grant, exp: now }), 'notes:s-1', 'expired'],
    ['another key', sign(grant, Buffer.alloc(32, 8)), 'notes:s-1', 'bad-signature'],
    [
      'a changed payload',
      `${Buffer.from(JSON.stringify({ ...grant, right: 'write', sub: 'user-2' })).toString('base64url')}.${valid.split('.')[1]}`,
      'notes:s-1',
      'bad-signature',
    ],
    ['the shared demo key', 'demo-passkey', 'notes:s-1', 'malformed'],
    ['no token', '', 'notes:s-1', 'malformed'],
    ['junk after the signature', `${valid}x`, 'notes:s-1', 'malformed'],
    ['junk outside the alphabet after the signature', `${valid}!!`, 'notes:s-1', 'malformed'],
    ['a third part', `${valid}.AAAA`, 'notes:s-1', 'malformed'],
    ['blanks around it', ` ${valid}\n`, 'notes:s-1', 'malformed'],
    ['a name that is not text', sign({ ...grant, name: 7 }), 'notes:s-1', 'malformed'],
    ['an unknown role', sign({ ...grant, role: 'owner' }), 'notes:s-1', 'malformed'],
    [
      "a guest's token for another guest's chat",
      sign({ ...grant, sub: 'g-1', role: 'guest', doc: 'chat:s-1:g-2' }),
      'chat:s-1:g-2',
      'wrong-document',
    ],
    [
      "a guest's writing token for the caption room",
      sign({ ...grant, sub: 'g-1', role: 'guest', doc: 'caption:s-1' }),
      'caption:s-1',
      'wrong-document',
    ],
    ['an unknown right', sign({ ...grant, right: 'admin' }), 'notes:s-1', 'malformed'],
    ['no issue stamp', sign({ ...grant, iat: undefined }), 'notes:s-1', 'malformed'],
    ['an unknown version', sign({ ...grant, v: 2 }), 'notes:s-1', 'malformed'],
  ]
  for (const [what, token, name, reason] of cases) {
    assert.throws(
      () => checkDocumentToken(key, token, name, now),
      (error) => error.reason === reason,
      what,
    )
  }
})
