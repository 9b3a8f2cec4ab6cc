import { isDesktop } from '../platform'
import { noHostBridgeMessage } from './hostBridge'
import { lazyModule } from './lazyModule'
import type { KeyValueStore, KeyValueStoreOptions } from './desktop/keyValueStore'

export type { KeyValueStore, KeyValueStoreOptions } from './desktop/keyValueStore'

const loadStoreInterface = lazyModule(() => import('./desktop/keyValueStore'))

/** Opens (creating when missing) a key-value file of the desktop host. */
export async function loadKeyValueStore(path: string, options?: KeyValueStoreOptions): Promise<KeyValueStore> {
  if (!isDesktop) throw new Error(noHostBridgeMessage)
  const store = await loadStoreInterface()
  return store.loadKeyValueStore(path, options)
}

/** The key-value file when this window has it open already, else null. */
export async function getLoadedKeyValueStore(path: string): Promise<KeyValueStore | null> {
  if (!isDesktop) throw new Error(noHostBridgeMessage)
  const store = await loadStoreInterface()
  return store.getLoadedKeyValueStore(path)
}
