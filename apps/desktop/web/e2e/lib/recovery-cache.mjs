// The recovery cache as a journey sees it: writes that fail on demand, as a full disk makes
// them fail, and what the cache holds, read by a script body that runs in a browser page or
// in a window of the desktop host alike.

/** Every page of `context` gets `window.__failRecoveryWrites`: set `blobs` or `chunks` true and those writes throw. */
export async function failRecoveryWritesOnDemand(context) {
  await context.addInitScript(() => {
    window.__failRecoveryWrites = { blobs: false, chunks: false }
    const put = IDBObjectStore.prototype.put
    IDBObjectStore.prototype.put = function (...args) {
      if (window.__failRecoveryWrites[this.name]) throw new DOMException('The disk is full', 'QuotaExceededError')
      return put.apply(this, args)
    }
  })
}

const openCache = `
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('qv-upload-recovery')
    open.onerror = () => reject(open.error)
    open.onsuccess = () => resolve(open.result)
  })
  const asked = (request) => new Promise((resolve, reject) => {
    request.onerror = () => reject(request.error)
    request.onsuccess = () => resolve(request.result)
  })`

/** A script body that returns how many chunks the cache holds for `recoveryId`. */
export function cachedChunkCountOfBody(recoveryId) {
  return `${openCache}
  return await asked(db.transaction('chunks').objectStore('chunks').index('recoveryId').count(${JSON.stringify(recoveryId)}))`
}

/** A script body that returns, in Base64, the chunks cached for `recoveryId` joined in order. */
export function cachedRecordingBody(recoveryId) {
  return `${openCache}
  const records = await asked(db.transaction('chunks').objectStore('chunks').index('recoveryId').getAll(${JSON.stringify(recoveryId)}))
  const blob = new Blob(records.sort((a, b) => a.chunkIndex - b.chunkIndex).map((record) => record.chunk))
  const bytes = new Uint8Array(await blob.arrayBuffer())
  let text = ''
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000))
  return btoa(text)`
}

/** Runs a script body in a browser page. */
export function inPage(page, body) {
  return page.evaluate(`(async () => {${body}})()`)
}
