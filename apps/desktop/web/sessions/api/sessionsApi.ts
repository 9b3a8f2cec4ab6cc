import { z } from 'zod'
import { apiJson, apiPath } from '../../core/http'
import { CalendarTask, checkRecord, type Pagination, type Session } from '../../core/records'
import { invalidatePrefetchedSession } from '../store/sessionPrefetch'
import { checkedId } from './pathIds'
import { sessionListQueryString, type SessionListQuery } from './sessionListQuery'
import { toSession, withoutDeleted, type ServerSession, type ServerUpload } from './sessionRecords'

// List answers are read by field name as they come: only the calendar tasks are checked.
interface Envelope<T> {
  data: T
  meta?: { pagination?: Pagination }
}

async function envelope<T>(path: string, options?: Parameters<typeof apiJson>[1]): Promise<Envelope<T>> {
  const answer = await apiJson<Envelope<T>>(path, options)
  if (answer === undefined || answer === null || typeof answer !== 'object')
    throw new Error(`The answer of ${path} holds no data`)
  return answer
}

export async function getSessions(): Promise<Session[]> {
  return (await envelope<ServerSession[]>('/self/sessions')).data.map(toSession)
}

export interface SessionListPage {
  sessions: Session[]
  pagination: Pagination | null
}

export async function listSessions(query: SessionListQuery = {}): Promise<SessionListPage> {
  const answer = await envelope<ServerSession[]>(`/self/sessions/list?${sessionListQueryString(query)}`)
  return { sessions: answer.data.map(toSession), pagination: answer.meta?.pagination ?? null }
}

export async function createSession(fields: Record<string, unknown>): Promise<Session> {
  return toSession((await envelope<ServerSession>('/self/sessions', { method: 'POST', body: fields })).data)
}

export async function updateSession({
  remoteSessionId,
  ...fields
}: { remoteSessionId: string } & Record<string, unknown>): Promise<Session> {
  const id = checkedId(remoteSessionId, 'session')
  const answer = await envelope<ServerSession>(apiPath`/self/sessions/${id}`, { method: 'PUT', body: fields })
  // The cached detail would show the old title.
  invalidatePrefetchedSession(id)
  return toSession(answer.data)
}

/** Files the session into a folder; null takes it out of its folder. */
export async function moveSessionToFolder(sessionId: string, folderId: string | null): Promise<Session> {
  return updateSession({ remoteSessionId: sessionId, folderId })
}

export async function archiveSession(sessionId: string): Promise<void> {
  const id = checkedId(sessionId, 'session')
  await apiJson(apiPath`/self/sessions/${id}/archive`, { method: 'PUT', body: {} })
  invalidatePrefetchedSession(id)
}

export async function unarchiveSession(sessionId: string): Promise<void> {
  const id = checkedId(sessionId, 'session')
  await apiJson(apiPath`/self/sessions/${id}/unarchive`, { method: 'PUT', body: {} })
  invalidatePrefetchedSession(id)
}

const CalendarTasks = z.array(CalendarTask)

/** The captioner's bookings; one task that does not match its record fails the whole call. */
export async function getAssignedCaptionTasks(): Promise<CalendarTask[]> {
  const answer = await envelope<{ calendar_tasks?: unknown[] }>(
    '/self/sessions/assigned-sessions?isCaptioner=true&isNotetaker=false',
  )
  return checkRecord(CalendarTasks, answer.data?.calendar_tasks ?? [])
}

/** One job of the note-taker: the server's record, its deleted uploads left out. */
export type NoteTakerAssignment = Record<string, unknown> & {
  id: string
  title: string
  orderId: string
  orderStatus: string
  orderOptions?: { turnaroundTime?: number }
  uploads: (Pick<ServerUpload, 'mimeType' | 'deletedAt'> & { duration?: number | null })[]
}

export async function listNoteTakerSessions(): Promise<NoteTakerAssignment[]> {
  const { data } = await envelope<NoteTakerAssignment[]>('/self/sessions/list/notetaker')
  if (!Array.isArray(data)) throw new Error('The note-taker sessions answer is not a list')
  return data.map((assignment) => ({ ...assignment, uploads: withoutDeleted(assignment.uploads ?? []) }))
}
