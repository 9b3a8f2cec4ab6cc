import { isGrantSuccess, type FolderGrantResponse } from '../../core/records'
import { grantFolderAccess, type GrantRole } from '../api/accessApi'
import { shareFolder } from '../api/foldersApi'
import type { PendingGrant } from '../people/pendingGrants'

/** People were granted access, but the folder could not be switched to shared afterwards. */
export class SharingNotSavedError extends Error {
  constructor(
    readonly response: FolderGrantResponse,
    cause: unknown,
  ) {
    super('Access was granted but the folder could not be shared', { cause })
    this.name = 'SharingNotSavedError'
  }
}

/** Whether anyone of the grants now has access (a person the answer leaves out counts as granted). */
export function anyGrantSucceeded(grants: readonly PendingGrant[], response: FolderGrantResponse): boolean {
  const results = new Map(response.results.map((entry) => [entry.userId, entry.result]))
  return grants.some((grant) => {
    const result = results.get(grant.userId)
    return result === undefined || isGrantSuccess(result)
  })
}

export interface GrantThenShareResult {
  response: FolderGrantResponse
  /** The folder was switched to shared by this call. */
  sharedNow: boolean
}

/**
 * Grants access, then shares a folder that was not shared yet, but only when someone was
 * really granted. A failing share after a successful grant rejects with SharingNotSavedError,
 * which still carries the grant results.
 */
export async function grantThenShare(
  folderId: string,
  grants: PendingGrant[],
  { alreadyShared, role = 'viewer' }: { alreadyShared: boolean; role?: GrantRole },
): Promise<GrantThenShareResult> {
  const response = await grantFolderAccess(folderId, grants, role)
  if (alreadyShared || !anyGrantSucceeded(grants, response)) return { response, sharedNow: false }
  try {
    await shareFolder(folderId)
  } catch (error) {
    throw new SharingNotSavedError(response, error)
  }
  return { response, sharedNow: true }
}
