// Stand-ins for the calls of the podium, notes and uploads clients, until those land.
import { z } from 'zod'
import { apiJson, apiPath } from '../../../core/http'
import { checkRecord } from '../../../core/records'
import type { UploadRecoveryState } from '../../../core/stores'
import type { OrderForStatus } from '../../../sessions'

export const PodiumActiveSession = z.object({
  sessionId: z.string(),
  title: z.string().optional(),
  status: z.enum(['recording', 'paused']),
  startedAt: z.string().optional(),
  podium: z.object({ id: z.string(), name: z.string().optional(), hardwareId: z.string().optional() }),
})
export type PodiumActiveSession = z.infer<typeof PodiumActiveSession>

const ActiveAnswer = z.object({ data: PodiumActiveSession.nullable() })

export async function getActivePodiumSession(): Promise<PodiumActiveSession | null> {
  return checkRecord(ActiveAnswer, await apiJson('/self/podiums/active-session')).data
}

export async function stopPodiumRecording(sessionId: string, podiumId: string): Promise<void> {
  await apiJson(apiPath`/self/sessions/${sessionId}/stop-podium-recording`, { method: 'POST', body: { podiumId } })
}

export async function listOrders(): Promise<OrderForStatus[]> {
  const answer = await apiJson<{ data?: unknown }>('/self/orders')
  if (!Array.isArray(answer?.data)) throw new Error('The orders answer is not a list')
  return answer.data as OrderForStatus[]
}

export interface ProNotesOrder {
  totalAmount?: number
  unitAmount?: number
  currency?: string
}

export async function createProNotesOrder(uploadId: string, turnaroundTime = '48hours'): Promise<{ order: ProNotesOrder }> {
  const answer = await apiJson<{ data?: ProNotesOrder }>('/self/orders', {
    method: 'POST',
    body: { orderType: 'pro-notes', uploadId, turnaroundTime },
  })
  return { order: answer?.data ?? {} }
}

export interface UploadStatusInfo {
  status: string
  abstract: string | null
  sollwickProjectStatus: string | null
}

export async function getUploadStatus(uploadId: string): Promise<UploadStatusInfo> {
  const answer = await apiJson<{ data?: Partial<UploadStatusInfo> }>(apiPath`/self/uploads/${uploadId}`)
  const data = answer?.data ?? {}
  return { status: data.status ?? '', abstract: data.abstract ?? null, sollwickProjectStatus: data.sollwickProjectStatus ?? null }
}

export type UploadProgress = (sent: number, total: number) => void

const notYet = (what: string) => Promise.reject(new Error(`${what} is not available in this build yet`))

export function uploadSupplementary(_input: { sessionId: string; file: File; onProgress?: UploadProgress }): Promise<string> {
  return notYet('Uploading supplementary files')
}

export function deleteUpload(_uploadId: string): Promise<void> {
  return notYet('Deleting files')
}

export interface FileUploadInput {
  file: File
  title: string
  filename: string
  durationMs: number | null
  onProgress?: UploadProgress
}

export type PendingSessionActions = Pick<UploadRecoveryState, 'addPendingSession' | 'removePendingSession'>

export function uploadFileWithRecovery(_input: FileUploadInput, _actions: PendingSessionActions): Promise<string> {
  return notYet('Uploading files')
}
