import { createLogger } from '../logger'
import { createPersistedStore } from './persistence'
import { registerReset } from './resetRegistry'
import { withSessionEntry, writeEvictingOldest } from './sessionCacheList'

export interface WaveformCacheEntry {
  sessionId: string
  peaks: number[]
  duration: number
  cachedAt: number
}

export interface CachedWaveform {
  peaks: Float32Array
  duration: number
}

export interface WaveformCacheState {
  cache: WaveformCacheEntry[]
  getPeaks: (sessionId: string) => CachedWaveform | null
  setPeaks: (sessionId: string, peaks: ArrayLike<number>, duration: number) => void
}

const logger = createLogger('WaveformCache')

export function createWaveformCache() {
  return createPersistedStore<WaveformCacheState>(
    { key: 'qv-waveform-cache', dataFields: ['cache'], persistedFields: ['cache'] },
    (set, get) => ({
      cache: [],
      getPeaks: (sessionId) => {
        const entry = get().cache.find((e) => e.sessionId === sessionId)
        return entry ? { peaks: Float32Array.from(entry.peaks), duration: entry.duration } : null
      },
      setPeaks: (sessionId, peaks, duration) => {
        const entry: WaveformCacheEntry = { sessionId, peaks: Array.from(peaks), duration, cachedAt: Date.now() }
        writeEvictingOldest((cache) => set({ cache }), withSessionEntry(get().cache, entry), entry, logger)
      },
    }),
  )
}

export const useWaveformCache = createWaveformCache()
export const WaveformCache = useWaveformCache

registerReset('waveform cache', () => useWaveformCache.setState({ cache: [] }))
