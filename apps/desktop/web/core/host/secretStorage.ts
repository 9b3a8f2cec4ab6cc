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

/** The secret kept under the name in the system's secret store, or null. */
export async function getSecret(name: string): Promise<string | null> {
  return (await secretInterface()).getSecret(name)
}

export async function setSecret(name: string, value: string): Promise<void> {
  await (await secretInterface()).setSecret(name, value)
}

export async function deleteSecret(name: string): Promise<void> {
  await (await secretInterface()).deleteSecret(name)
}
