import { buildConfig } from '../../core/config'
import { requestDocumentToken } from '../api/documentTokenApi'

export type ConnectionToken = string | (() => Promise<string>)

/**
 * What the provider sends when it connects: the room's own token, else the build's fixed
 * token when one is set, else a fresh per-user token for the document, asked for on
 * every connection (they live only minutes).
 */
export function connectionToken(
  documentName: string,
  roomToken: string | undefined,
  fixedToken: string | null = buildConfig.collabDefaultToken,
): ConnectionToken {
  if (roomToken !== undefined) return roomToken
  if (fixedToken !== null) return fixedToken
  return async () => (await requestDocumentToken(documentName)).token
}
