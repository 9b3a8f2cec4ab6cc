// @vitest-environment node
import 'fake-indexeddb/auto'
import { deleteDB, openDB } from 'idb'
import {
  clearRecoveryDb,
  deleteRecoveryEntry,
  getRecoveryBlob,
  getRecoveryChunks,
  openRecoveryDb,
  putRecoveryBlob,
  putRecoveryChunk,
  recoveryChunkKey,
  recoveryDbName,
} from './recoveryCache'

async function text(blob: Blob | null): Promise<string | null> {
  return blob === null ? null : blob.text()
}

function shuffled(count: number): number[] {
  // A fixed scramble: odd indexes backwards, then even ones forwards.
  const all = [...Array(count).keys()]
  return [...all.filter((i) => i % 2 === 1).reverse(), ...all.filter((i) => i % 2 === 0)]
}

beforeEach(async () => {
  await clearRecoveryDb()
})

describe('recovery cache', () => {
  it.each([3, 10, 100])(
    'reads %i chunks back in recording order whatever order they were written in',
    async (count) => {
      const id = `recording-${count}`
      await Promise.all(shuffled(count).map((index) => putRecoveryChunk(id, index, new Blob([`<${index}>`]))))
      const expected = [...Array(count).keys()].map((index) => `<${index}>`).join('')
      expect(await text(await getRecoveryBlob(id))).toBe(expected)
      expect(await getRecoveryChunks(id)).toHaveLength(count)
    },
  )

  it('pads chunk keys to six digits and still orders indexes past a million', async () => {
    expect(recoveryChunkKey('r', 7)).toBe('r:000007')
    expect(recoveryChunkKey('r', 1_000_000)).toBe('r:1000000')
    await putRecoveryChunk('long', 1_000_000, new Blob(['b']))
    await putRecoveryChunk('long', 999_999, new Blob(['a']))
    expect(await text(await getRecoveryBlob('long'))).toBe('ab')
  })

  it('keeps only the second of two chunks written at one index', async () => {
    await putRecoveryChunk('r', 0, new Blob(['first']))
    await putRecoveryChunk('r', 0, new Blob(['second']))
    expect(await text(await getRecoveryBlob('r'))).toBe('second')
  })

  it('gives null for an unknown id, the blob with its type when only a blob is cached, and the chunks when both are', async () => {
    expect(await getRecoveryBlob('nothing')).toBeNull()
    await putRecoveryBlob('file', new Blob(['whole'], { type: 'audio/wav' }))
    const whole = await getRecoveryBlob('file')
    expect(whole?.type).toBe('audio/wav')
    expect(await text(whole)).toBe('whole')
    await putRecoveryChunk('file', 0, new Blob(['chunked']))
    const joined = await getRecoveryBlob('file')
    expect(await text(joined)).toBe('chunked')
    expect(joined?.type).toBe('')
  })

  it('deletes one id’s blob and chunks and leaves every other id alone', async () => {
    await putRecoveryBlob('gone', new Blob(['g']))
    await putRecoveryChunk('gone', 0, new Blob(['g0']))
    await putRecoveryChunk('gone', 1, new Blob(['g1']))
    await putRecoveryChunk('gone-too', 0, new Blob(['prefix, not the same id']))
    await putRecoveryBlob('kept', new Blob(['k']))
    await deleteRecoveryEntry('gone')
    await deleteRecoveryEntry('never-cached')
    expect(await getRecoveryBlob('gone')).toBeNull()
    expect(await text(await getRecoveryBlob('gone-too'))).toBe('prefix, not the same id')
    expect(await text(await getRecoveryBlob('kept'))).toBe('k')
    await clearRecoveryDb()
    expect(await getRecoveryBlob('kept')).toBeNull()
    expect(await getRecoveryBlob('gone-too')).toBeNull()
  })

  it('empties itself but for a recording still being made', async () => {
    await putRecoveryChunk('still-recording', 0, new Blob(['r0']))
    await putRecoveryChunk('still-recording', 1, new Blob(['r1']))
    await putRecoveryChunk('interrupted', 0, new Blob(['i0']))
    await putRecoveryBlob('failed-upload', new Blob(['f']))
    await clearRecoveryDb(new Set(['still-recording']))
    expect(await text(await getRecoveryBlob('still-recording'))).toBe('r0r1')
    expect(await getRecoveryBlob('interrupted')).toBeNull()
    expect(await getRecoveryBlob('failed-upload')).toBeNull()
  })

  it('upgrades a version 1 database holding only blobs, keeping them', async () => {
    await deleteDB(recoveryDbName)
    const old = await openDB(recoveryDbName, 1, {
      upgrade(db) {
        db.createObjectStore('blobs', { keyPath: 'recoveryId' })
      },
    })
    await old.put('blobs', { recoveryId: 'from-v1', blob: new Blob(['old bytes'], { type: 'audio/webm' }) })
    old.close()

    await putRecoveryChunk('new', 0, new Blob(['chunk']))
    const db = await openRecoveryDb()
    expect(db.version).toBe(2)
    expect([...db.objectStoreNames].sort()).toEqual(['blobs', 'chunks'])
    expect([...db.transaction('chunks').store.indexNames]).toEqual(['recoveryId'])
    db.close()
    expect(await text(await getRecoveryBlob('from-v1'))).toBe('old bytes')
    expect(await text(await getRecoveryBlob('new'))).toBe('chunk')
  })

  it('rejects with the storage error when the quota is exceeded, and keeps what was cached before', async () => {
    await putRecoveryChunk('r', 0, new Blob(['kept']))
    const put = vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError')
    })
    try {
      await expect(putRecoveryBlob('big', new Blob(['too much']))).rejects.toMatchObject({ name: 'QuotaExceededError' })
      await expect(putRecoveryChunk('r', 1, new Blob(['lost']))).rejects.toMatchObject({ name: 'QuotaExceededError' })
    } finally {
      put.mockRestore()
    }
    expect(await getRecoveryBlob('big')).toBeNull()
    expect(await text(await getRecoveryBlob('r'))).toBe('kept')
  })
})
