import { setLogThreshold } from '../logger'
import { createTranscriptCache } from './TranscriptCache'
import { createWaveformCache } from './WaveformCache'
import { fillStorageLeaving } from './testing/storageQuota'

const start = Date.UTC(2026, 3, 6, 9, 0, 0)

beforeEach(() => {
  localStorage.clear()
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(start)
})

afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
  setLogThreshold('silent')
})

const words = [{ word: 'Hello', start: 0, end: 0.4, blockIndex: 0 }]

// Each cached session a millisecond after the one before.
function cacheTranscripts(cache: ReturnType<typeof createTranscriptCache>, ids: string[], hash = 'h1') {
  for (const id of ids) {
    cache.getState().set(id, hash, `<p>${id}</p>`, words, ['S1'])
    vi.advanceTimersByTime(1)
  }
}

const sessionIds = (list: { sessionId: string }[]) => list.map((entry) => entry.sessionId)

describe('TranscriptCache', () => {
  it('finds an entry only by session and fingerprint together', () => {
    const cache = createTranscriptCache()
    cacheTranscripts(cache, ['s1'])
    expect(cache.getState().get('s1', 'h1')).toEqual({
      html: '<p>s1</p>',
      wordTimestamps: words,
      detectedSpeakers: ['S1'],
    })
    expect(cache.getState().get('s1', 'other')).toBeNull()
    expect(cache.getState().get('s2', 'h1')).toBeNull()
  })

  it('drops the oldest entry when a sixth session is stored', () => {
    const cache = createTranscriptCache()
    cacheTranscripts(cache, ['s1', 's2', 's3', 's4', 's5', 's6'])
    expect(sessionIds(cache.getState().cache)).toEqual(['s2', 's3', 's4', 's5', 's6'])
  })

  it('replaces a session’s entry under a new fingerprint without dropping another', () => {
    const cache = createTranscriptCache()
    cacheTranscripts(cache, ['s1', 's2', 's3', 's4', 's5'])
    cacheTranscripts(cache, ['s1'], 'h2')
    expect(sessionIds(cache.getState().cache).sort()).toEqual(['s1', 's2', 's3', 's4', 's5'])
    expect(cache.getState().get('s1', 'h1')).toBeNull()
    expect(cache.getState().get('s1', 'h2')).not.toBeNull()
  })

  it('answers a damaged word list with null and the warning, and the next build overwrites it', () => {
    setLogThreshold('warn')
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    const cache = createTranscriptCache()
    cacheTranscripts(cache, ['s1'])
    cache.setState({ cache: cache.getState().cache.map((entry) => ({ ...entry, wordTimestampsJson: '[{' })) })
    expect(cache.getState().get('s1', 'h1')).toBeNull()
    expect(warn).toHaveBeenCalledWith(
      expect.stringContaining('[TranscriptCache]'),
      expect.any(String),
      'Failed to parse cached transcript',
      expect.anything(),
    )
    expect(cache.getState().cache).toHaveLength(1)
    cacheTranscripts(cache, ['s1'])
    expect(cache.getState().get('s1', 'h1')?.wordTimestamps).toEqual(words)
  })

  it('is stored and read back at the next start', () => {
    cacheTranscripts(createTranscriptCache(), ['s1'])
    expect(createTranscriptCache().getState().get('s1', 'h1')?.html).toBe('<p>s1</p>')
  })
})

describe('WaveformCache', () => {
  it('stores peaks as plain numbers and gives them back as 32-bit floats', () => {
    const cache = createWaveformCache()
    cache.getState().setPeaks('s1', Float32Array.from([0.1, 0.5, 1]), 62.5)
    const stored = JSON.parse(localStorage.getItem('qv-waveform-cache') ?? '{}')
    expect(Array.isArray(stored.state.cache[0].peaks)).toBe(true)
    const read = createWaveformCache().getState().getPeaks('s1')
    expect(read?.peaks).toBeInstanceOf(Float32Array)
    expect(read?.peaks).toEqual(Float32Array.from([0.1, 0.5, 1]))
    expect(read?.duration).toBe(62.5)
    expect(cache.getState().getPeaks('s2')).toBeNull()
  })

  it('keeps five sessions, dropping the oldest', () => {
    const cache = createWaveformCache()
    for (const id of ['s1', 's2', 's3', 's4', 's5', 's6', 's2']) {
      cache.getState().setPeaks(id, [0.5], 1)
      vi.advanceTimersByTime(1)
    }
    expect(sessionIds(cache.getState().cache)).toEqual(['s3', 's4', 's5', 's6', 's2'])
  })
})

describe('a cache write refused by a full storage', () => {
  const peaks = new Array(8000).fill(0.123456789)
  const entrySize = JSON.stringify(peaks).length

  it('gives up the oldest entries until the new one fits, without throwing', () => {
    const cache = createWaveformCache()
    for (const id of ['s1', 's2', 's3']) {
      cache.getState().setPeaks(id, peaks, 10)
      vi.advanceTimersByTime(1)
    }
    // Room for the three entries already stored, not for a fourth.
    fillStorageLeaving(entrySize / 2)
    expect(() => cache.getState().setPeaks('s4', peaks, 10)).not.toThrow()
    expect(sessionIds(cache.getState().cache)).toEqual(['s2', 's3', 's4'])
    const stored = JSON.parse(localStorage.getItem('qv-waveform-cache') ?? '{}')
    expect(sessionIds(stored.state.cache)).toEqual(['s2', 's3', 's4'])
  })

  it('drops the new entry when even alone it does not fit, without throwing', () => {
    const cache = createTranscriptCache()
    cacheTranscripts(cache, ['s1'])
    fillStorageLeaving(100)
    const huge = '<p>' + 'word '.repeat(1000) + '</p>'
    expect(() => cache.getState().set('s2', 'h1', huge, words, [])).not.toThrow()
    expect(cache.getState().get('s2', 'h1')).toBeNull()
    expect(createTranscriptCache().getState().get('s2', 'h1')).toBeNull()
  })
})
