import { isNoteTaker } from '../../core/auth'
import type { User } from '../../core/records'
import { personalNotesRoom } from '../../notes'
import { openProNotesOrder } from '../../proNotes'
import type { SessionDetail, SessionUpload } from '../../sessions'

const recordingTypes = new Set(['qv-mobile-recording', 'qv-desktop-recording', 'qv-video'])

export const accessRefusedText = 'You do not have access to this session.'
export const loadFailedText = 'Could not load this session. It may not exist or you may not have access.'

export function recordingUploadOf<U extends Pick<SessionUpload, 'type'>>(session: { uploads: readonly U[] }): U | null {
  return session.uploads.find((upload) => recordingTypes.has(upload.type)) ?? null
}

export function documentUploadOf(session: SessionDetail): SessionUpload | null {
  return session.uploads.find((upload) => upload.type === 'qv-document') ?? null
}

export function isVideoUpload(upload: Pick<SessionUpload, 'type' | 'mimeType'>): boolean {
  return upload.type === 'qv-video' || upload.mimeType.startsWith('video/')
}

/** Its owner, any signed-in user when it is shared, or the note-taker it is assigned to. */
export function mayOpenSession(session: SessionDetail, user: User | null): boolean {
  if (!user) return false
  if (session.userId === user.id) return true
  if (session.isShared) return true
  return isNoteTaker(user) && session.noteTakerId === user.id
}

/** Read-only while either is missing, and for a shared session of another owner. */
export function isReadOnlySession(session: SessionDetail | null, user: User | null): boolean {
  if (!session || !user) return true
  if (session.userId === user.id) return false
  if (session.isShared) return true
  return !(isNoteTaker(user) && session.noteTakerId === user.id)
}

/** The personal notes' room: the owner keeps the session's own; everyone else writes their own. */
export function personalNotesRoomOf(sessionId: string, session: SessionDetail | null, user: User | null): string {
  return personalNotesRoom(sessionId, session?.userId ?? '', user?.id ?? null)
}

export function isPodiumSession(session: SessionDetail | null): boolean {
  if (!session) return false
  return session.podiumHardwareId !== null || session.uploads.some((upload) => upload.uploadSource === 'podium')
}

export function hasCompletedProNotes(session: SessionDetail | null): boolean {
  return !!session?.orders.some((order) => order.orderType === 'pro-notes' && order.orderStatus === 'completed')
}

/** For a note-taker, the session's open professional-notes order: a closed one takes no hand-in. */
export function noteTakerOrderId(session: SessionDetail | null, user: User | null): string | null {
  if (!session || !isNoteTaker(user)) return null
  return openProNotesOrder(session.orders)?.id ?? null
}
