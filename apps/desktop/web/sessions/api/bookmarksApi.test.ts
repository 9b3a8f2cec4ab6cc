import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { ApiError } from '../../core/http'
import { setLogThreshold } from '../../core/logger'
import { callAs, createAccount, signInAs, type TestAccount } from '../../test/localServer'
import { createUpload } from '../../uploads'
import { withSignedInAccount } from '../../uploads/testing/uploadServer'
import { createBookmark, deleteBookmark, listBookmarks, toBookmark, updateBookmarkColour } from './bookmarksApi'

const local = withSignedInAccount('Bea')
let uploadId: string

beforeAll(async () => {
  const session = await callAs(local.server, local.account, 'POST', '/self/sessions', { title: 'Genetics' })
  const upload = await createUpload({
    sessionId: session.json.data.id,
    type: 'qv-desktop-recording',
    duration: 60_000,
    mimeType: 'audio/webm',
    fileExtension: 'webm',
  })
  uploadId = upload.id
})

let warnings: unknown[][]
beforeEach(() => {
  warnings = []
  setLogThreshold('warn')
  vi.spyOn(console, 'warn').mockImplementation((...args: unknown[]) => void warnings.push(args))
})
afterEach(() => vi.restoreAllMocks())

describe('the bookmarks client against the local server', () => {
  it('creates, lists, recolours and deletes a bookmark of the upload', async () => {
    const created = await createBookmark(uploadId, 83_457, 12)
    expect(created).toMatchObject({ uploadId, timestamp: 83_457, wordIndex: 12, colour: 'blue' })
    const recoloured = await updateBookmarkColour(uploadId, created.id, 'purple')
    expect(recoloured).toMatchObject({ id: created.id, colour: 'purple' })
    expect((await listBookmarks(uploadId)).map(({ id, colour }) => ({ id, colour }))).toEqual([
      { id: created.id, colour: 'purple' },
    ])
    await deleteBookmark(uploadId, created.id)
    expect(await listBookmarks(uploadId)).toEqual([])
  })

  it("is refused for another user's upload", async () => {
    let stranger: TestAccount | undefined
    try {
      stranger = await createAccount(local.server, 'Stan')
      await signInAs(local.server, stranger)
      await expect(createBookmark(uploadId, 1000, 0)).rejects.toBeInstanceOf(ApiError)
    } finally {
      await signInAs(local.server, local.account)
    }
  })
})

describe('mapping the server record', () => {
  it('shows an unknown colour as blue with one warning, and a missing word index as null', () => {
    const bookmark = toBookmark({
      id: 'b1',
      uploadId: 'u1',
      timestamp: 5,
      color: 'pink',
      updatedAt: '2026-01-01T00:00:00Z',
    })
    expect(bookmark).toEqual({
      id: 'b1',
      uploadId: 'u1',
      timestamp: 5,
      wordIndex: null,
      colour: 'blue',
      updatedAt: '2026-01-01T00:00:00Z',
    })
    expect(warnings).toHaveLength(1)
    expect(warnings[0]!.join(' ')).toContain('Unexpected bookmark colour "pink" from server — falling back to blue')
  })
})
