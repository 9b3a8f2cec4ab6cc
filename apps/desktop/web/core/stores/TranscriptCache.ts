import { createLogger } from '../logger'
import { createPersistedStore } from './persistence'
import { registerReset } from './resetRegistry'
import { withSessionEntry, writeEvictingOldest } from './sessionCacheList'

export interface TranscriptCacheEntry {
  sessionId: string
  html: string
  wordTimestampsJson: string
  detectedSpeakers: string[]
  inputHash: string
  cachedAt: number
}

export interface CachedTranscript<W> {
  html: string
  wordTimestamps: W[]
  detectedSpeakers: string[]
}

export interface TranscriptCacheState {
  cache: TranscriptCacheEntry[]
  get: <W = unknown>(sessionId: string, inputHash: string) => CachedTranscript<W> | null
  set: <W>(
    sessionId: string,
    inputHash: string,
    html: string,
    wordTimestamps: readonly W[],
    detectedSpeakers: readonly string[],
  ) => void
}

const logger = createLogger('TranscriptCache')

export function createTranscriptCache() {
  return createPersistedStore<TranscriptCacheState>(
    { key: 'qv-transcript-cache', dataFields: ['cache'], persistedFields: ['cache'] },
    (set, get) => ({
      cache: [],
      get: <W>(sessionId: string, inputHash: string) => {
        const entry = get().cache.find((e) => e.sessionId === sessionId && e.inputHash === inputHash)
        if (!entry) return null
        try {
          const wordTimestamps = JSON.parse(entry.wordTimestampsJson) as W[]
          return { html: entry.html, wordTimestamps, detectedSpeakers: entry.detectedSpeakers }
        } catch (error) {
          logger.warn('Failed to parse cached transcript', error)
          return null
        }
      },
      set: (sessionId, inputHash, html, wordTimestamps, detectedSpeakers) => {
        const entry: TranscriptCacheEntry = {
          sessionId,
          html,
          wordTimestampsJson: JSON.stringify(wordTimestamps),
          detectedSpeakers: [...detectedSpeakers],
          inputHash,
          cachedAt: Date.now(),
        }
        writeEvictingOldest((cache) => set({ cache }), withSessionEntry(get().cache, entry), entry, logger)
      },
    }),
  )
}

export const useTranscriptCache = createTranscriptCache()
export const TranscriptCache = useTranscriptCache

registerReset('transcript cache', () => useTranscriptCache.setState({ cache: [] }))
