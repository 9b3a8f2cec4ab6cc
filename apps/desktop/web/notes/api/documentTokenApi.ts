import { z } from 'zod'
import { apiData } from '../../core/http'

export const DocumentToken = z.object({
  token: z.string().min(1),
  documentName: z.string(),
  right: z.enum(['read', 'write']),
  expiresAt: z.string(),
})
export type DocumentToken = z.infer<typeof DocumentToken>

/** A short-lived token for one collaboration document, with the signed-in user's right on it. */
export function requestDocumentToken(documentName: string): Promise<DocumentToken> {
  return apiData('/self/documents/token', DocumentToken, { method: 'POST', body: { documentName } })
}
