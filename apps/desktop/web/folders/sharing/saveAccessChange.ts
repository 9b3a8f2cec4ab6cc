import { ApiError } from '../../core/http'
import { isGrantSuccess, type FolderGrantResponse, type FolderGrantResult } from '../../core/records'
import type { AccessChange, PendingGrant } from '../people/pendingGrants'
import { SharingNotSavedError } from './grantThenShare'

export type GrantAccess = (folderId: string, grants: PendingGrant[]) => Promise<FolderGrantResponse>
export type RevokeAccess = (folderId: string, userId: string) => Promise<void>

export type GrantResultClass = 'succeeded' | 'serverFailed' | 'refused'

export function grantResultClass(result: FolderGrantResult): GrantResultClass {
  if (isGrantSuccess(result)) return 'succeeded'
  return result === 'error' ? 'serverFailed' : 'refused'
}

export interface AccessSaveOutcome {
  serverFailed: Set<string>
  refused: Set<string>
  /** The grants were made but the folder could not be marked as shared. */
  sharingNotSaved: boolean
}

export function hasFailures(outcome: AccessSaveOutcome): boolean {
  return outcome.serverFailed.size > 0 || outcome.refused.size > 0 || outcome.sharingNotSaved
}

/**
 * One grant call for every addition, then every removal at once. Rejects, without revoking
 * anything, when the grant call itself fails; a removal already gone (404) counts as done.
 */
export async function saveAccessChange(
  folderId: string,
  { toGrant, toRevoke }: AccessChange,
  grant: GrantAccess,
  revoke: RevokeAccess,
): Promise<AccessSaveOutcome> {
  const outcome: AccessSaveOutcome = { serverFailed: new Set(), refused: new Set(), sharingNotSaved: false }
  if (toGrant.length > 0) {
    let response: FolderGrantResponse
    try {
      response = await grant(
        folderId,
        toGrant.map(({ userId }) => ({ userId })),
      )
    } catch (error) {
      if (!(error instanceof SharingNotSavedError)) throw error
      response = error.response
      outcome.sharingNotSaved = true
    }
    for (const { userId, result } of response.results) {
      const kind = grantResultClass(result)
      if (kind !== 'succeeded') outcome[kind].add(userId)
    }
  }
  const revocations = await Promise.allSettled(toRevoke.map((grant) => revoke(folderId, grant.userId)))
  revocations.forEach((revocation, index) => {
    if (revocation.status === 'fulfilled') return
    if (revocation.reason instanceof ApiError && revocation.reason.status === 404) return
    const userId = toRevoke[index]?.userId
    if (userId !== undefined) outcome.serverFailed.add(userId)
  })
  return outcome
}

export function isArchivedFolderError(error: unknown): boolean {
  return error instanceof ApiError && error.status === 422
}
