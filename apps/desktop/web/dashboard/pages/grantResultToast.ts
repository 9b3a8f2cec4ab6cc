import type { FolderGrantResponse } from '../../core/records'
import { grantResultClass } from '../../folders'

export type GrantToastKey = 'folder.share.errorServer' | 'folder.share.errorValidation' | 'folder.share.errorGeneric'

/** The error a grant made while creating a folder reports, or null when everyone was granted. */
export function grantResultToastKey(response: FolderGrantResponse): GrantToastKey | null {
  const classes = response.results.map((entry) => grantResultClass(entry.result))
  const serverFailed = classes.includes('serverFailed')
  const refused = classes.includes('refused')
  if (serverFailed && refused) return 'folder.share.errorGeneric'
  if (serverFailed) return 'folder.share.errorServer'
  if (refused) return 'folder.share.errorValidation'
  return null
}
