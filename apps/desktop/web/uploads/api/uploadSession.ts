import { apiJson } from '../../core/http'

// Only the new session's id is read here: an answer without one must stop the upload with
// its own message, where the sessions client's full mapping would fail on the missing record.
export async function createSession(fields: {
  title: string
  localSessionId: string
}): Promise<{ remoteId: string | null }> {
  const answer = await apiJson<{ data?: { id?: unknown } }>('/self/sessions', { method: 'POST', body: fields })
  const id = answer?.data?.id
  return { remoteId: typeof id === 'string' && id !== '' ? id : null }
}
