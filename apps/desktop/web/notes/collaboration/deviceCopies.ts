// The device's copies of the notes rooms join the wipe, so the next account to sign in
// on this device finds none of the last one's notes.
import { notesCopiesStep, registerBackgroundWipeStep } from '../../core/auth'
import { notesDocumentName } from './noteRooms'

/** The device's copy of a room's document in IndexedDB. */
export function deviceCopyName(documentName: string): string {
  return `talvane-${documentName}`
}

const deviceCopyPrefix = deviceCopyName(notesDocumentName(''))

function deleteDatabase(name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    // A copy still open waits here until its editor closes it.
    const request = indexedDB.deleteDatabase(name)
    request.onsuccess = () => resolve()
    request.onerror = () => reject(request.error ?? new Error(`Could not delete ${name}`))
  })
}

/** Deletes every notes room's copy on this device, and nothing else in IndexedDB. */
export async function clearNotesDeviceCopies(): Promise<void> {
  if (typeof indexedDB.databases !== 'function') throw new Error('This page cannot list its IndexedDB databases')
  const names = (await indexedDB.databases()).flatMap(({ name }) =>
    name !== undefined && name.startsWith(deviceCopyPrefix) ? [name] : [],
  )
  await Promise.all(names.map(deleteDatabase))
}

registerBackgroundWipeStep(notesCopiesStep, clearNotesDeviceCopies, 'Failed to clear the notes kept on this device')
