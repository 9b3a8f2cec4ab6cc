import { apiData } from '../../core/http'
import { isUuid, StudentInviteResponse, StudentPage, type StudentInviteRequest } from '../../core/records'

export interface PeopleQuery {
  query?: string
  cursor?: string
  userIds?: string[]
  signal?: AbortSignal
}

export type PeopleSearch = (query: PeopleQuery) => Promise<StudentPage>

/** `q` as typed, then `cursor`, then the UUIDs among `userIds`; each only when set. */
export function peopleQueryString({ query, cursor, userIds }: PeopleQuery): string {
  const params = new URLSearchParams()
  if (query) params.set('q', query)
  if (cursor) params.set('cursor', cursor)
  const ids = (userIds ?? []).filter(isUuid)
  if (ids.length > 0) params.set('userIds', ids.join(','))
  const text = params.toString()
  return text === '' ? '' : `?${text}`
}

export async function searchPeople(
  path: '/self/students' | '/self/collaborators',
  query: PeopleQuery,
): Promise<StudentPage> {
  return apiData(path + peopleQueryString(query), StudentPage, query.signal ? { signal: query.signal } : {})
}

export function searchStudents(query: PeopleQuery = {}): Promise<StudentPage> {
  return searchPeople('/self/students', query)
}

export function searchCollaborators(query: PeopleQuery = {}): Promise<StudentPage> {
  return searchPeople('/self/collaborators', query)
}

export type InviteStudents = (request: StudentInviteRequest) => Promise<StudentInviteResponse>

export function inviteStudents(request: StudentInviteRequest): Promise<StudentInviteResponse> {
  return apiData('/self/students/invite', StudentInviteResponse, { method: 'POST', body: request })
}
