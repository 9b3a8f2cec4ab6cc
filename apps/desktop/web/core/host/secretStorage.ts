import { isDesktop } from '../platform'
import { HostError, noHostBridgeMessage } from './hostBridge'
import { lazyModule } from './lazyModule'

const loadSecretInterface = lazyModule(() => import('./desktop/secretStorage'))

/** The host's answer when the system offers no secret store. */
export const secretStorageUnavailableMessage = 'Secret storage is not available'

/** True for the failure that means: keep the secret in memory for this run. */
export function isSecretStorageUnavailable(error: unknown): boolean {
  return error instanceof HostError && error.message === secretStorageUnavailableMessage
}

async function secretInterface() {
  if (!isDesktop) throw new Error(noHostBridgeMessage)
  return loadSecretInterface()
}

// The host keeps each secret in its memory for the run, where every window of the app reads
// the newest, and a lasting one in the system's secret store too, for the next run.

/** The secret kept under the name for this run, else in the system's secret store, or null. */
export async function getSecret(name: string): Promise<string | null> {
  return (await secretInterface()).getSecret(name)
}

/**
 * Keeps the secret for this run, and when `lasting` in the secret store too (otherwise a copy
 * stored there goes); true when it lasts, false when it is kept for this run only.
 */
export async function setSecret(name: string, value: string, lasting: boolean): Promise<boolean> {
  return (await secretInterface()).setSecret(name, value, lasting)
}

/** A new value for a secret kept this run, kept as that one was; false, and nothing kept, when there is none. */
export async function replaceSecret(name: string, value: string): Promise<boolean> {
  return (await secretInterface()).replaceSecret(name, value)
}

export async function deleteSecret(name: string): Promise<void> {
  await (await secretInterface()).deleteSecret(name)
}
