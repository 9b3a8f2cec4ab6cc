import { ApiError } from '../../core/http'

/** The failure is the server's answer with this status. */
export function answeredWith(error: unknown, status: number): boolean {
  return error instanceof ApiError && error.status === status
}

/** A 422 saying the device was not granted its camera or microphone. */
export function isPodiumPermissionDenied(error: unknown): boolean {
  if (!answeredWith(error, 422)) return false
  const body = (error as ApiError).body
  return typeof body === 'object' && body !== null && (body as { code?: unknown }).code === 'podium-permission-denied'
}
