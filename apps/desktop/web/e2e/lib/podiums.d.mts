// Types of podiums.mjs, for the unit tests that run against the real server.
import type { StartedServer } from './talvane-server.mjs'

export const podiumPassword: string

export interface SeededPerson {
  email: string
  firstName: string
  lastName: string
  userType: 'instructor' | 'student'
}

export interface SeededPodium {
  id: string
  name: string
  [field: string]: unknown
}

export function seedPodiums(
  server: StartedServer,
  options?: { organisation?: string; people?: SeededPerson[]; podiums?: SeededPodium[] },
): Promise<void>
export function setPodiumOnline(server: StartedServer, podiumId: string, online: boolean): Promise<void>

export const roomOne: SeededPodium
export const labB: SeededPodium
export const podiumPeople: { ann: SeededPerson; ben: SeededPerson; stu: SeededPerson }

export interface PodiumCaller {
  id: string
  token: string
  call: (method: string, path: string, body?: unknown) => Promise<{ status: number; json: any }>
}
export function podiumCaller(
  server: { url: string; api: StartedServer['api'] },
  who: SeededPerson,
): Promise<PodiumCaller>
export function waitForPodiumSession(caller: PodiumCaller, sessionId: string, timeoutMs?: number): Promise<any>
