// Stand-ins for the calls of the podium and notes clients, until those land.
import { z } from 'zod'
import { apiJson, apiPath } from '../../../core/http'
import { checkRecord } from '../../../core/records'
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
