import { createPersistedStore } from './persistence'
import { registerReset } from './resetRegistry'

// The recording's own voice; any other id names a generated reading voice.
export const defaultVoiceId = 'default'

export interface ReadingVoices {
  voiceByLanguage: Record<string, string>
}

export interface ReadingVoiceState extends ReadingVoices {
  setVoiceForLanguage: (code: string, voiceId: string) => void
  getVoiceForLanguage: (code: string) => string | null
  clearVoiceForLanguage: (code: string) => void
  reset: () => void
}

export function createReadingVoiceStore() {
  return createPersistedStore<ReadingVoiceState>(
    { key: 'qv-reading-voice', version: 1, dataFields: ['voiceByLanguage'], persistedFields: ['voiceByLanguage'] },
    (set, get) => ({
      voiceByLanguage: {},
      setVoiceForLanguage: (code, voiceId) => set({ voiceByLanguage: { ...get().voiceByLanguage, [code]: voiceId } }),
      getVoiceForLanguage: (code) => {
        const voices = get().voiceByLanguage
        return Object.hasOwn(voices, code) ? (voices[code] ?? null) : null
      },
      clearVoiceForLanguage: (code) => {
        const { [code]: _removed, ...rest } = get().voiceByLanguage
        set({ voiceByLanguage: rest })
      },
      reset: () => set({ voiceByLanguage: {} }),
    }),
  )
}

export const useReadingVoiceStore = createReadingVoiceStore()
export const ReadingVoiceStore = useReadingVoiceStore

registerReset('reading voice', () => useReadingVoiceStore.getState().reset())
