import { apiJson } from '../../core/http'

// Until the sessions client lands: the one call of it that every upload flow makes.
export async function createSession(fields: { title: string; localSessionId: string }): Promise<{ remoteId: string | null }> {
  const answer = await apiJson<{ data?: { id?: unknown } }>('/self/sessions', { method: 'POST', body: fields })
  const id = answer?.data?.id
  return { remoteId: typeof id === 'string' && id !== '' ? id : null }
}
