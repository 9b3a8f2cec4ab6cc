import { apiJson, apiPath } from '../../core/http'
import { NoteTakerInfo, checkRecord } from '../../core/records'
import { isAcceptedId } from './pathIds'

interface NoteTakerInfoAnswer {
  calendar_tasks_by_pk?: {
    name?: unknown
    start_time?: unknown
    end_time?: unknown
    tz?: unknown
    service_type?: unknown
    labels?: Record<string, unknown> | null
  } | null
  booking_labels?: { course_name?: unknown }[] | null
}

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' ? value : null
}

/** The answer (no envelope) as a NoteTakerInfo; null without a task; a mismatch throws. */
export function toNoteTakerInfo(answer: unknown): NoteTakerInfo | null {
  const task = (answer as NoteTakerInfoAnswer | null | undefined)?.calendar_tasks_by_pk
  if (task === undefined || task === null) return null
  const labels = task.labels ?? {}
  const booking = (answer as NoteTakerInfoAnswer).booking_labels?.[0]
  return checkRecord(NoteTakerInfo, {
    name: task.name,
    start_time: task.start_time,
    end_time: task.end_time,
    tz: task.tz,
    service_type: task.service_type,
    courseCode: textOrNull(labels['Course Code']),
    college: textOrNull(labels['College']),
    courseName: textOrNull(booking?.course_name),
  })
}

async function lookUp(path: string, authenticated: boolean): Promise<NoteTakerInfo | null> {
  try {
    return toNoteTakerInfo(await apiJson(path, { authenticated }))
  } catch {
    // Missing information is null, whatever went wrong.
    return null
  }
}

export async function getNoteTakerInfo(sessionId: string): Promise<NoteTakerInfo | null> {
  if (!isAcceptedId(sessionId)) return null
  return lookUp(apiPath`/self/sessions/${sessionId}/notetaker-info`, true)
}

/** The guest page's lookup: no sign-in, no refresh. */
export async function getPublicNoteTakerInfo(sessionId: string): Promise<NoteTakerInfo | null> {
  if (!isAcceptedId(sessionId)) return null
  return lookUp(apiPath`/sessions/${sessionId}/notetaker-info`, false)
}
