import { z } from 'zod'
import { invoke } from '../commands'

const resourceId = z.number()
const getAnswer = z.tuple([z.unknown(), z.boolean()])
const flag = z.boolean()
const keyList = z.array(z.string())
const entryList = z.array(z.tuple([z.string(), z.unknown()]))
const count = z.number()

export interface KeyValueStoreOptions {
  /** true, or a debounce in milliseconds, to write the file after each change. */
  autoSave?: boolean | number
}

/** A key-value JSON file in the app's data folder, kept by the host. */
export class KeyValueStore {
  constructor(
    readonly path: string,
    readonly rid: number,
  ) {}

  /** The value under the key checked against the schema, or undefined when absent. */
  async get<T>(key: string, schema: z.ZodType<T>): Promise<T | undefined> {
    const [value, exists] = getAnswer.parse(await invoke('plugin:store|get', { rid: this.rid, key }))
    return exists ? schema.parse(value) : undefined
  }

  async set(key: string, value: unknown): Promise<void> {
    await invoke('plugin:store|set', { rid: this.rid, key, value })
  }

  async has(key: string): Promise<boolean> {
    return flag.parse(await invoke('plugin:store|has', { rid: this.rid, key }))
  }

  async delete(key: string): Promise<boolean> {
    return flag.parse(await invoke('plugin:store|delete', { rid: this.rid, key }))
  }

  async clear(): Promise<void> {
    await invoke('plugin:store|clear', { rid: this.rid })
  }

  async reset(): Promise<void> {
    await invoke('plugin:store|reset', { rid: this.rid })
  }

  async keys(): Promise<string[]> {
    return keyList.parse(await invoke('plugin:store|keys', { rid: this.rid }))
  }

  async values(): Promise<unknown[]> {
    return z.array(z.unknown()).parse(await invoke('plugin:store|values', { rid: this.rid }))
  }

  async entries(): Promise<[string, unknown][]> {
    return entryList.parse(await invoke('plugin:store|entries', { rid: this.rid }))
  }

  async length(): Promise<number> {
    return count.parse(await invoke('plugin:store|length', { rid: this.rid }))
  }

  async reload(): Promise<void> {
    await invoke('plugin:store|reload', { rid: this.rid })
  }

  async save(): Promise<void> {
    await invoke('plugin:store|save', { rid: this.rid })
  }
}

export async function loadKeyValueStore(path: string, options?: KeyValueStoreOptions): Promise<KeyValueStore> {
  const rid = resourceId.parse(await invoke('plugin:store|load', { path, options }))
  return new KeyValueStore(path, rid)
}

export async function getLoadedKeyValueStore(path: string): Promise<KeyValueStore | null> {
  const rid = resourceId.nullable().parse(await invoke('plugin:store|get_store', { path }))
  return rid === null ? null : new KeyValueStore(path, rid)
}
