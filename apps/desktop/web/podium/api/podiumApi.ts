// STAND-IN for the podium client: the two calls the dashboard makes, over the podium API.
import { z } from 'zod'
import { apiJson, apiPath } from '../../core/http'
import { checkRecord } from '../../core/records'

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
