import { z } from 'zod'
import { dateTime } from './fieldTypes'

export const PodiumDeviceKind = z.enum(['camera', 'microphone'])
export type PodiumDeviceKind = z.infer<typeof PodiumDeviceKind>

export const PodiumDevice = z.object({
  id: z.string(),
  isActive: z.boolean(),
  name: z.string(),
  type: PodiumDeviceKind,
})
export type PodiumDevice = z.infer<typeof PodiumDevice>

export const PodiumStatus = z.enum(['standby', 'recording', 'paused', 'offline'])
export type PodiumStatus = z.infer<typeof PodiumStatus>

export const Podium = z.object({
  id: z.string(),
  orgId: z.string().nullable(),
  hardwareId: z.string().nullable(),
  needsRotating: z.boolean(),
  name: z.string().nullable(),
  description: z.string().nullable(),
  localStreamId: z.string(),
  status: PodiumStatus,
  isOnline: z.boolean(),
  recordingStartedAt: dateTime.nullable(),
  activeSession: z
    .object({
      sessionId: z.string().nullable(),
      title: z.string().nullable(),
      isMine: z.boolean(),
      startedAt: dateTime.nullable(),
    })
    .nullable(),
  cameras: z.array(PodiumDevice).optional(),
  microphones: z.array(PodiumDevice).optional(),
  cameraPermission: z.string().nullable(),
  microphonePermission: z.string().nullable(),
  deviceError: z
    .object({
      sessionId: z.string(),
      stage: z.string().nullable(),
      message: z.string().nullable(),
      at: dateTime,
    })
    .nullish(),
})
export type Podium = z.infer<typeof Podium>

export const PreviewCredentials = z.object({
  roomName: z.string(),
  livekitUrl: z.string(),
  viewerToken: z.string(),
})
export type PreviewCredentials = z.infer<typeof PreviewCredentials>

export const InstructorPhase = z.enum(['STANDBY', 'PREPARE_PREVIEW', 'PREVIEWING'])
export type InstructorPhase = z.infer<typeof InstructorPhase>

export const PodiumPhaseState = z.object({
  selectedPodiumId: z.string().nullable(),
  recordingId: z.string().nullable(),
  phase: InstructorPhase,
  streamName: z.string(),
})
export type PodiumPhaseState = z.infer<typeof PodiumPhaseState>

function isRefused(permission: string | null): boolean {
  return permission !== null && permission !== '' && permission !== 'authorized'
}

/** Which device permission keeps the podium from recording; the camera is named first. */
export function podiumPermissionProblem(
  podium: Pick<Podium, 'cameraPermission' | 'microphonePermission'>,
): PodiumDeviceKind | null {
  if (isRefused(podium.cameraPermission)) return 'camera'
  if (isRefused(podium.microphonePermission)) return 'microphone'
  return null
}
