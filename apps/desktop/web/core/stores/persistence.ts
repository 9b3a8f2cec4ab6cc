import { create, type StateCreator } from 'zustand'
import { createJSONStorage, persist, type PersistOptions } from 'zustand/middleware'

export interface PersistenceRule<S> {
  key: string
  version?: number
  // Every data field of the store: only these may come back from storage.
  dataFields: readonly (keyof S & string)[]
  persistedFields: readonly (keyof S & string)[]
}

function pick<S>(source: unknown, fields: readonly (keyof S & string)[]): Partial<S> {
  if (typeof source !== 'object' || source === null) return {}
  const picked: Partial<S> = {}
  for (const field of fields) {
    if (Object.hasOwn(source, field)) picked[field] = (source as S)[field]
  }
  return picked
}

// zustand's persist does the rule: {state, version} after every change, one synchronous
// load at creation, other versions ignored with its console error, invalid JSON ignored.
export function persistOptions<S>(rule: PersistenceRule<S>): PersistOptions<S, Partial<S>> {
  return {
    name: rule.key,
    version: rule.version ?? 0,
    storage: createJSONStorage(() => window.localStorage),
    partialize: (state) => pick(state, rule.persistedFields),
    // Top-level fields replace the defaults whole; stored data never replaces an action.
    merge: (stored, current) => ({ ...current, ...pick(stored, rule.dataFields) }),
  }
}

interface Rehydratable {
  // Absent when local storage could not be used at all.
  persist?: { rehydrate: () => Promise<void> | void }
}

// Another window rewrote our key: take its state, so our next write keeps its change.
export function followOtherWindows(store: Rehydratable, key: string): () => void {
  if (typeof window === 'undefined') return () => {}
  const onStorage = (event: StorageEvent) => {
    if (event.key !== key || event.newValue === null) return
    void store.persist?.rehydrate()
  }
  window.addEventListener('storage', onStorage)
  return () => window.removeEventListener('storage', onStorage)
}

export function createPersistedStore<S>(
  rule: PersistenceRule<S>,
  initializer: StateCreator<S, [['zustand/persist', unknown]], []>,
) {
  const store = create<S>()(persist(initializer, persistOptions(rule)))
  followOtherWindows(store, rule.key)
  return store
}
