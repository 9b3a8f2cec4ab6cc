// The podium client: the server's podium records mapped to ours, the active-session lookup the
// dashboard polls, the preview and device calls, and the five recording calls. Nothing here
// catches: every failure reaches the caller, which decides what the user sees.
import { z } from 'zod'
import { apiData, apiJson, apiPath } from '../../core/http'
import { createLogger } from '../../core/logger'
import {
  dateTime,
  lenientBooleanField,
  optionalLenientBooleanField,
  PodiumDeviceKind,
  PodiumStatus,
  PreviewCredentials,
  type Podium,
  type PodiumDevice,
} from '../../core/records'

const log = createLogger('PodiumsApi')

const text = z.string().nullish()
const moment = dateTime.nullish()

const ServerPodiumDevice = z.object({
  id: z.string(),
  isActive: lenientBooleanField,
  name: z.string(),
  type: PodiumDeviceKind,
})

export const ServerPodium = z.object({
  id: z.string(),
  org_id: text,
  hardware_id: text,
  needs_rotating: optionalLenientBooleanField,
  name: text,
  description: text,
  local_stream_id: text,
  status: text,
  is_online: lenientBooleanField,
  recording_started_at: moment,
  activeSession: z.object({ sessionId: text, title: text, isMine: lenientBooleanField, startedAt: moment }).nullish(),
  // A device list is sent or left out; null is a broken answer.
  cameras: z.array(ServerPodiumDevice).optional(),
  microphones: z.array(ServerPodiumDevice).optional(),
  camera_permission: text,
  microphone_permission: text,
  deviceError: z.object({ sessionId: z.string(), stage: text, message: text, at: z.string() }).nullish(),
})
export type ServerPodium = z.infer<typeof ServerPodium>

export const PodiumActiveSession = z.object({
  sessionId: z.string(),
  title: text,
  status: z.enum(['recording', 'paused']),
  startedAt: moment,
  podium: z.object({ id: z.string(), name: text, hardwareId: text }),
})
export type PodiumActiveSession = z.infer<typeof PodiumActiveSession>

/** A status the server may send; anything but the four known ones counts as offline. */
export function normalisePodiumStatus(value: string | null | undefined): PodiumStatus {
  const known = PodiumStatus.safeParse(value)
  if (known.success) return known.data
  if (typeof value === 'string' && value !== '')
    log.warn(`Unknown podium status "${value}" from backend; treating as offline`)
  return 'offline'
}

function toPodiumDevice(device: z.infer<typeof ServerPodiumDevice>): PodiumDevice {
  return { id: device.id, isActive: device.isActive, name: device.name, type: device.type }
}

export function toPodium(server: ServerPodium): Podium {
  const active = server.activeSession
  const podium: Podium = {
    id: server.id,
    orgId: server.org_id ?? null,
    hardwareId: server.hardware_id ?? null,
    needsRotating: server.needs_rotating ?? false,
    name: server.name ?? null,
    description: server.description ?? null,
    localStreamId: server.local_stream_id ?? '',
    status: normalisePodiumStatus(server.status),
    isOnline: server.is_online,
    recordingStartedAt: server.recording_started_at ?? null,
    activeSession: active
      ? {
          sessionId: active.sessionId ?? null,
          title: active.title ?? null,
          isMine: active.isMine,
          startedAt: active.startedAt ?? server.recording_started_at ?? null,
        }
      : null,
    cameraPermission: server.camera_permission ?? null,
    microphonePermission: server.microphone_permission ?? null,
    deviceError: server.deviceError
      ? {
          sessionId: server.deviceError.sessionId,
          stage: server.deviceError.stage ?? null,
          message: server.deviceError.message ?? null,
          at: server.deviceError.at,
        }
      : null,
  }
  if (server.cameras) podium.cameras = server.cameras.map(toPodiumDevice)
  if (server.microphones) podium.microphones = server.microphones.map(toPodiumDevice)
  return podium
}

/** Busy: the podium runs a recording, running or paused. */
export function isPodiumBusy(podium: Pick<Podium, 'status'>): boolean {
  return podium.status === 'recording' || podium.status === 'paused'
}

const post = (path: string, body: unknown) => apiJson(path, { method: 'POST', body })

export function getActivePodiumSession(): Promise<PodiumActiveSession | null> {
  return apiData('/self/podiums/active-session', PodiumActiveSession.nullable())
}

export async function listOrganisationPodiums(): Promise<Podium[]> {
  return (await apiData('/self/podiums/organisation', z.array(ServerPodium))).map(toPodium)
}

export async function getPodium(podiumId: string, options: { signal?: AbortSignal } = {}): Promise<Podium> {
  return toPodium(await apiData(apiPath`/self/podiums/${podiumId}`, ServerPodium, { signal: options.signal }))
}

export async function releasePodium(podiumId: string): Promise<void> {
  await post(apiPath`/self/podiums/${podiumId}/release`, {})
}

export function startPreviewStream(podiumId: string): Promise<PreviewCredentials> {
  return apiData(apiPath`/self/podiums/${podiumId}/start-preview-stream`, PreviewCredentials, {
    method: 'POST',
    body: {},
  })
}

export type PodiumDeviceChoice = { camera: string } | { mic: string }

export async function setPodiumDevices(podiumId: string, choice: PodiumDeviceChoice): Promise<void> {
  await post(apiPath`/self/podiums/${podiumId}/set-devices`, choice)
}

export interface PodiumRecordingRequest {
  podiumId: string
  title: string
  folderId?: string | null
}

/** Starts a recording into a new session; the session's id. */
export async function startPodiumRecording({ podiumId, title, folderId }: PodiumRecordingRequest): Promise<string> {
  const body = folderId ? { podiumId, title, folderId } : { podiumId, title }
  const answer = await apiData('/self/sessions/start-podium-recording', z.object({ sessionId: z.string() }), {
    method: 'POST',
    body,
  })
  return answer.sessionId
}

export async function stopPodiumRecording(sessionId: string, podiumId: string): Promise<void> {
  await post(apiPath`/self/sessions/${sessionId}/stop-podium-recording`, { podiumId })
}

export async function pausePodiumRecording(sessionId: string, podiumId: string): Promise<void> {
  await post(apiPath`/self/sessions/${sessionId}/pause-podium-recording`, { podiumId })
}

export async function resumePodiumRecording(sessionId: string, podiumId: string): Promise<void> {
  await post(apiPath`/self/sessions/${sessionId}/resume-podium-recording`, { podiumId })
}

export async function discardPodiumRecording(sessionId: string, podiumId: string): Promise<void> {
  await post(apiPath`/self/sessions/${sessionId}/discard-podium-recording`, { podiumId })
}
