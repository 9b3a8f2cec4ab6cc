import { createPersistedStore } from './persistence'
import { registerReset } from './resetRegistry'

// An empty text means the value is not customised.
export interface SpeakerCustomisation {
  name: string
  colour: string
}

export type SpeakerCustomisations = Record<string, Record<string, SpeakerCustomisation>>

export interface SpeakerCustomisationState {
  customisations: SpeakerCustomisations
  getSpeakerName: (sessionId: string, speakerKey: string, fallback: string) => string
  getSpeakerColour: (sessionId: string, speakerKey: string) => string | null
  setSpeakerName: (sessionId: string, speakerKey: string, name: string) => void
  setSpeakerColour: (sessionId: string, speakerKey: string, colour: string) => void
}

function ownEntry<V>(map: Record<string, V>, key: string): V | undefined {
  return Object.hasOwn(map, key) ? map[key] : undefined
}

export function createSpeakerCustomisationStore() {
  return createPersistedStore<SpeakerCustomisationState>(
    { key: 'qv-speakers', dataFields: ['customisations'], persistedFields: ['customisations'] },
    (set, get) => {
      const speaker = (sessionId: string, speakerKey: string) => {
        const session = ownEntry(get().customisations, sessionId)
        return session ? ownEntry(session, speakerKey) : undefined
      }
      const update = (sessionId: string, speakerKey: string, change: Partial<SpeakerCustomisation>) => {
        const all = get().customisations
        const session = ownEntry(all, sessionId) ?? {}
        const current = ownEntry(session, speakerKey) ?? { name: '', colour: '' }
        set({ customisations: { ...all, [sessionId]: { ...session, [speakerKey]: { ...current, ...change } } } })
      }
      return {
        customisations: {},
        getSpeakerName: (sessionId, speakerKey, fallback) => speaker(sessionId, speakerKey)?.name || fallback,
        getSpeakerColour: (sessionId, speakerKey) => speaker(sessionId, speakerKey)?.colour ?? null,
        setSpeakerName: (sessionId, speakerKey, name) => update(sessionId, speakerKey, { name }),
        setSpeakerColour: (sessionId, speakerKey, colour) => update(sessionId, speakerKey, { colour }),
      }
    },
  )
}

export const useSpeakerCustomisationStore = createSpeakerCustomisationStore()
export const SpeakerCustomisationStore = useSpeakerCustomisationStore

registerReset('speaker customisations', () => useSpeakerCustomisationStore.setState({ customisations: {} }))
