import { openDB, type DBSchema, type IDBPDatabase } from 'idb'

export const recoveryDbName = 'qv-upload-recovery'
export const recoveryDbVersion = 2

export interface RecoveryBlobRecord {
  recoveryId: string
  blob: Blob
}

export interface RecoveryChunkRecord {
  key: string
  recoveryId: string
  chunkIndex: number
  chunk: Blob
}

interface RecoveryDb extends DBSchema {
  blobs: { key: string; value: RecoveryBlobRecord }
  chunks: { key: string; value: RecoveryChunkRecord; indexes: { recoveryId: string } }
}

/** The id, a colon and the index padded to six digits, so keys sort as the chunks do. */
export function recoveryChunkKey(recoveryId: string, chunkIndex: number): string {
  return `${recoveryId}:${String(chunkIndex).padStart(6, '0')}`
}

/** A connection of its own; stores that exist keep their data through an upgrade. */
export function openRecoveryDb(): Promise<IDBPDatabase<RecoveryDb>> {
  return openDB<RecoveryDb>(recoveryDbName, recoveryDbVersion, {
    upgrade(db, _oldVersion, _newVersion, transaction) {
      if (!db.objectStoreNames.contains('blobs')) db.createObjectStore('blobs', { keyPath: 'recoveryId' })
      const chunks = db.objectStoreNames.contains('chunks')
        ? transaction.objectStore('chunks')
        : db.createObjectStore('chunks', { keyPath: 'key' })
      if (!chunks.indexNames.contains('recoveryId')) chunks.createIndex('recoveryId', 'recoveryId', { unique: false })
    },
  })
}

async function withRecoveryDb<T>(work: (db: IDBPDatabase<RecoveryDb>) => Promise<T>): Promise<T> {
  const db = await openRecoveryDb()
  try {
    return await work(db)
  } finally {
    db.close()
  }
}

/** Stores a whole recording or file, replacing one under the same id. */
export function putRecoveryBlob(recoveryId: string, blob: Blob): Promise<void> {
  return withRecoveryDb(async (db) => {
    const tx = db.transaction('blobs', 'readwrite')
    await Promise.all([tx.store.put({ recoveryId, blob }), tx.done])
  })
}

/** Stores one chunk as the recorder emitted it; the same index again replaces it. */
export function putRecoveryChunk(recoveryId: string, chunkIndex: number, chunk: Blob): Promise<void> {
  return withRecoveryDb(async (db) => {
    const tx = db.transaction('chunks', 'readwrite')
    await Promise.all([
      tx.store.put({ key: recoveryChunkKey(recoveryId, chunkIndex), recoveryId, chunkIndex, chunk }),
      tx.done,
    ])
  })
}

/** The chunks in recording order, whatever order they were written in. */
export function getRecoveryChunks(recoveryId: string): Promise<Blob[]> {
  return withRecoveryDb(async (db) => {
    const records = await db.getAllFromIndex('chunks', 'recoveryId', recoveryId)
    return records.sort((a, b) => a.chunkIndex - b.chunkIndex).map((record) => record.chunk)
  })
}

/** The chunks joined when there are any, else the whole blob, else null. */
export async function getRecoveryBlob(recoveryId: string): Promise<Blob | null> {
  const chunks = await getRecoveryChunks(recoveryId)
  if (chunks.length > 0) return new Blob(chunks)
  return withRecoveryDb(async (db) => (await db.get('blobs', recoveryId))?.blob ?? null)
}

/** Deletes the blob and every chunk of one id in one transaction; an unknown id is no error. */
export function deleteRecoveryEntry(recoveryId: string): Promise<void> {
  return withRecoveryDb(async (db) => {
    const tx = db.transaction(['blobs', 'chunks'], 'readwrite')
    const deleteChunks = async () => {
      let cursor = await tx.objectStore('chunks').index('recoveryId').openKeyCursor(IDBKeyRange.only(recoveryId))
      while (cursor) {
        await tx.objectStore('chunks').delete(cursor.primaryKey)
        cursor = await cursor.continue()
      }
    }
    await Promise.all([tx.objectStore('blobs').delete(recoveryId), deleteChunks(), tx.done])
  })
}

/** Empties the cache in one transaction, but for the ids `keep` holds (a recording still being made). */
export function clearRecoveryDb(keep: ReadonlySet<string> = new Set()): Promise<void> {
  return withRecoveryDb(async (db) => {
    const tx = db.transaction(['blobs', 'chunks'], 'readwrite')
    if (keep.size === 0) {
      await Promise.all([tx.objectStore('blobs').clear(), tx.objectStore('chunks').clear(), tx.done])
      return
    }
    const deleteAllBut = async (name: 'blobs' | 'chunks') => {
      let cursor = await tx.objectStore(name).openCursor()
      while (cursor) {
        if (!keep.has(cursor.value.recoveryId)) await cursor.delete()
        cursor = await cursor.continue()
      }
    }
    await Promise.all([deleteAllBut('blobs'), deleteAllBut('chunks'), tx.done])
  })
}
