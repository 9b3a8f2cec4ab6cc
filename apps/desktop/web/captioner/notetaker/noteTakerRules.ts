import type { CalendarTask } from '../../core/records'
import type { NoteTakerAssignment } from '../../sessions'
import { formatDuration } from '../../ui'

export type BadgeTone = 'warning' | 'info' | 'accent' | 'success' | 'error' | 'muted'

type BadgeKey =
  | 'noteStatus.pending'
  | 'noteStatus.inProgress'
  | 'noteStatus.inReview'
  | 'noteStatus.done'
  | 'noteStatus.error'
  | 'noteTaker.statusConfirmed'
  | 'noteTaker.statusSubmitted'
  | 'noteTaker.statusInProgress'
  | 'noteTaker.statusCancelled'
  | 'noteTaker.statusScheduled'

/** A badge: a translation key, or the status text itself untranslated. */
export type BadgeText = { key: BadgeKey } | { raw: string }

export const badgeToneClass: Record<BadgeTone, string> = {
  warning: 'bg-status-warning-subtle text-status-warning',
  info: 'bg-status-info-subtle text-status-info',
  accent: 'bg-status-accent-subtle text-status-accent',
  success: 'bg-status-success-subtle text-status-success',
  error: 'bg-status-error-subtle text-status-error',
  muted: 'bg-muted text-muted-foreground',
}

/** The professional-notes badge of an assigned session, by its order's status. */
export function noteStatusBadge(orderStatus: string): { text: BadgeText; tone: BadgeTone } {
  if (['pending-task-creation', 'pending-task-completion', 'pending-completion'].includes(orderStatus))
    return { text: { key: 'noteStatus.pending' }, tone: 'warning' }
  if (orderStatus === 'task-in-progress') return { text: { key: 'noteStatus.inProgress' }, tone: 'info' }
  if (orderStatus === 'in-review') return { text: { key: 'noteStatus.inReview' }, tone: 'accent' }
  if (orderStatus === 'completed') return { text: { key: 'noteStatus.done' }, tone: 'success' }
  if (['canceled', 'order-cancelled', 'task-cancelled'].includes(orderStatus))
    return { text: { key: 'noteStatus.error' }, tone: 'error' }
  return { text: { raw: orderStatus }, tone: 'muted' }
}

/** The badge of a live session: confirmed, submitted, in progress, cancelled, its own status, or scheduled. */
export function liveStatusBadge(status: string | null, submitted: boolean): { text: BadgeText; tone: BadgeTone } {
  if (status === 'completed') return { text: { key: 'noteTaker.statusConfirmed' }, tone: 'success' }
  if (submitted) return { text: { key: 'noteTaker.statusSubmitted' }, tone: 'info' }
  if (status === 'task-in-progress' || status === 'in-progress')
    return { text: { key: 'noteTaker.statusInProgress' }, tone: 'info' }
  if (status === 'canceled' || status === 'cancelled')
    return { text: { key: 'noteTaker.statusCancelled' }, tone: 'error' }
  if (status !== null) return { text: { raw: status }, tone: 'warning' }
  return { text: { key: 'noteTaker.statusScheduled' }, tone: 'warning' }
}

export function turnaroundKey(hours: number | undefined): 'noteTaker.turnaround24' | 'noteTaker.turnaround48' {
  return hours !== undefined && hours <= 24 ? 'noteTaker.turnaround24' : 'noteTaker.turnaround48'
}

/** The recording's length: the first audio or video upload's, when it has one. */
export function assignmentDuration(assignment: Pick<NoteTakerAssignment, 'uploads'>): string | null {
  const media = assignment.uploads.find((upload) => /^(audio|video)\//.test(upload.mimeType))
  if (!media || media.duration === null || media.duration === undefined) return null
  return formatDuration(media.duration * 1000)
}

export function isVideoAssignment(assignment: Pick<NoteTakerAssignment, 'uploads'>): boolean {
  return assignment.uploads.some((upload) => upload.mimeType.startsWith('video/'))
}

/** The sessions whose title or order id holds the search text as typed, blanks and all; blanks alone filter nothing. */
export function filterAssignments<A extends Pick<NoteTakerAssignment, 'title' | 'orderId'>>(
  rows: A[],
  search: string,
): A[] {
  if (search.trim() === '') return rows
  const needle = search.toLowerCase()
  return rows.filter((row) => row.title.toLowerCase().includes(needle) || row.orderId.toLowerCase().includes(needle))
}

export interface LiveCaptionSession {
  id: string
  title: string
  startTime: string | null
  endTime: string | null
  /** The booking's zone, in which its times show, as on its captioner and guest pages. */
  tz: string | null
  status: string | null
  /** The captioned session has been submitted: the user has a session under its id. */
  qvSubmitted: boolean
}

const timeOf = (task: CalendarTask) => Date.parse(task.start_time ?? task.updated_at)

/** The bookings as rows, newest first by their start (or last change), marked submitted where a session has their id. */
export function toLiveSessions(
  tasks: CalendarTask[],
  submittedIds: ReadonlySet<string>,
  fallbackTitle: string,
): LiveCaptionSession[] {
  return [...tasks]
    .sort((a, b) => (timeOf(b) || 0) - (timeOf(a) || 0))
    .map((task) => ({
      id: task.id,
      title: task.name || fallbackTitle,
      startTime: task.start_time,
      endTime: task.end_time,
      tz: task.tz ?? null,
      status: task.status,
      qvSubmitted: submittedIds.has(task.id),
    }))
}

/** A live session's value in a sortable column; a missing time counts as the epoch. */
export function liveSessionValue(row: LiveCaptionSession, key: string): string | number {
  switch (key) {
    case 'startTime':
      return row.startTime ? Date.parse(row.startTime) || 0 : 0
    case 'endTime':
      return row.endTime ? Date.parse(row.endTime) || 0 : 0
    case 'status':
      return row.status ?? ''
    default:
      return row.title
  }
}

export function assignmentValue(row: NoteTakerAssignment, key: string): string | number | null {
  switch (key) {
    case 'status':
      return row.orderStatus
    case 'turnaround':
      return row.orderOptions?.turnaroundTime ?? null
    default:
      return row.title
  }
}
