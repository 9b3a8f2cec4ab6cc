import { ApiError, apiJson, apiPath } from '../../core/http'
import type { NoteTakerInfo } from '../../core/records'
import { getSessionDetail, isAcceptedId, toNoteTakerInfo } from '../../sessions'

export type AssignmentCheck =
  { kind: 'assigned'; info: NoteTakerInfo } | { kind: 'submitted' } | { kind: 'not-assigned' } | { kind: 'unreachable' }

export const instantSessionUploadType = 'qv-instant-session'

/**
 * Whether the signed-in captioner may caption this session: the server answers the booking
 * only to its captioner. A session already submitted (it has its instant-session upload)
 * is reviewed, no longer captioned.
 */
export async function checkAssignment(sessionId: string): Promise<AssignmentCheck> {
  if (!isAcceptedId(sessionId)) return { kind: 'not-assigned' }
  const [detail, booking] = await Promise.allSettled([
    getSessionDetail(sessionId),
    apiJson(apiPath`/self/sessions/${sessionId}/notetaker-info`),
  ])
  if (detail.status === 'fulfilled' && detail.value.uploads.some((upload) => upload.type === instantSessionUploadType))
    return { kind: 'submitted' }
  if (booking.status === 'rejected') {
    const error: unknown = booking.reason
    const refused = error instanceof ApiError && (error.status === 403 || error.status === 404)
    return { kind: refused ? 'not-assigned' : 'unreachable' }
  }
  let info: NoteTakerInfo | null
  try {
    info = toNoteTakerInfo(booking.value)
  } catch {
    return { kind: 'unreachable' }
  }
  return info ? { kind: 'assigned', info } : { kind: 'not-assigned' }
}
