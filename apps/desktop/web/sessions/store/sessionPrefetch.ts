import { z } from 'zod'
import { createLogger } from '../../core/logger'
import { Bookmark, tryCheckRecord } from '../../core/records'
import { registerReset } from '../../core/stores'
import { listBookmarks, type UploadBookmark } from '../api/bookmarksApi'
import { getSessionDetail, SessionDetail } from '../api/sessionDetail'
import { getUploadPresignedUrl, getUploadVoice, listUploadVoices, TranscriptWord } from '../api/voicesApi'

const log = createLogger('SessionPrefetch')

export const prefetchStorageKey = 'qv-session-prefetch'
export const prefetchTtlMs = 300_000
export const prefetchMaxEntries = 5
export const prefetchPerList = 5
const transcriptVoiceId = 'default'
const mediaUploadTypes = new Set(['qv-mobile-recording', 'qv-desktop-recording', 'qv-video'])

export interface SessionPrefetchEntry {
  sessionDetail: SessionDetail
  transcript: TranscriptWord[]
  /** Presigned, so kept in memory only: after a reload it is asked for again. */
  audioUrl: string | null
  bookmarks: UploadBookmark[]
  fetchedAt: number
}

// What goes into session storage: everything but the media URL.
const StoredEntry = z.object({
  sessionDetail: SessionDetail,
  transcript: z.array(TranscriptWord),
  bookmarks: z.array(Bookmark.extend({ uploadId: z.string() })),
  fetchedAt: z.number(),
})
const StoredPair = z.tuple([z.string(), StoredEntry])

const cache = new Map<string, SessionPrefetchEntry>()
// One fetch per session at a time; invalidating or clearing takes its mark away,
// and a fetch whose mark is gone stores nothing.
const inFlight = new Map<string, symbol>()
// Restored entries whose media URL has not been asked for again yet.
const awaitingUrl = new Set<string>()
let prefetchGeneration = 0
const running = new Set<Promise<void>>()

function mediaUploadOf(detail: SessionDetail) {
  return detail.uploads.find((upload) => mediaUploadTypes.has(upload.type)) ?? null
}

export function persistPrefetchCache(): void {
  try {
    const pairs = [...cache].map(([id, { audioUrl: _url, ...stored }]) => [id, stored])
    sessionStorage.setItem(prefetchStorageKey, JSON.stringify(pairs))
  } catch (error) {
    log.warn('Failed to persist prefetch cache to sessionStorage', error)
  }
}

export function evictOldestPrefetch(): void {
  while (cache.size > prefetchMaxEntries) {
    let oldest: [string, number] | null = null
    // In insertion order, so the first of equal times goes.
    for (const [id, entry] of cache) if (oldest === null || entry.fetchedAt < oldest[1]) oldest = [id, entry.fetchedAt]
    if (oldest === null) return
    cache.delete(oldest[0])
    awaitingUrl.delete(oldest[0])
  }
}

function store(sessionId: string, entry: SessionPrefetchEntry): void {
  cache.delete(sessionId)
  cache.set(sessionId, entry)
  evictOldestPrefetch()
  persistPrefetchCache()
}

function isCurrent(sessionId: string, mark: symbol, generation: number): boolean {
  return generation === prefetchGeneration && inFlight.get(sessionId) === mark
}

async function fetchTranscript(uploadId: string): Promise<TranscriptWord[]> {
  const voices = await listUploadVoices(uploadId)
  const voice = voices.find((candidate) => candidate.voiceId === transcriptVoiceId) ?? voices[0]
  if (voice?.status !== 'ready') return []
  return (await getUploadVoice(uploadId, voice.voiceId))?.alignmentJson ?? []
}

function settledOr<T>(result: PromiseSettledResult<T>, empty: T): T {
  return result.status === 'fulfilled' ? result.value : empty
}

async function fetchEntry(sessionId: string, mark: symbol, generation: number): Promise<void> {
  try {
    const sessionDetail = await getSessionDetail(sessionId)
    if (!isCurrent(sessionId, mark, generation)) return
    const media = mediaUploadOf(sessionDetail)
    if (!media) {
      store(sessionId, { sessionDetail, transcript: [], audioUrl: null, bookmarks: [], fetchedAt: Date.now() })
      return
    }
    const [bookmarks, audioUrl, transcript] = await Promise.allSettled([
      listBookmarks(media.id),
      getUploadPresignedUrl(media.id),
      fetchTranscript(media.id),
    ])
    if (!isCurrent(sessionId, mark, generation)) return
    store(sessionId, {
      sessionDetail,
      transcript: settledOr(transcript, []),
      audioUrl: settledOr(audioUrl, '') || null,
      bookmarks: settledOr(bookmarks, []),
      fetchedAt: Date.now(),
    })
  } catch (error) {
    log.warn('Session prefetch failed', error)
  }
}

async function fetchUrlAgain(sessionId: string, mark: symbol, generation: number): Promise<void> {
  const entry = cache.get(sessionId)
  const media = entry ? mediaUploadOf(entry.sessionDetail) : null
  let audioUrl: string | null = null
  try {
    if (media) audioUrl = (await getUploadPresignedUrl(media.id)) || null
  } catch (error) {
    log.warn('Session prefetch failed', error)
  }
  if (!isCurrent(sessionId, mark, generation)) return
  const current = cache.get(sessionId)
  if (current) cache.set(sessionId, { ...current, audioUrl })
  awaitingUrl.delete(sessionId)
}

function start(sessionId: string, run: (mark: symbol, generation: number) => Promise<void>): void {
  const mark = Symbol(sessionId)
  const generation = prefetchGeneration
  inFlight.set(sessionId, mark)
  const work = run(mark, generation).finally(() => {
    if (inFlight.get(sessionId) === mark) inFlight.delete(sessionId)
    running.delete(work)
  })
  running.add(work)
}

/** Settles once every background fetch started so far has finished, stored or not. */
export async function waitForPrefetches(): Promise<void> {
  while (running.size > 0) await Promise.allSettled([...running])
}

/** Starts loading the session in the background unless it has an entry or is being loaded. */
export function prefetchSession(sessionId: string): void {
  if (inFlight.has(sessionId)) return
  if (cache.has(sessionId)) {
    if (awaitingUrl.has(sessionId)) start(sessionId, (mark, generation) => fetchUrlAgain(sessionId, mark, generation))
    return
  }
  start(sessionId, (mark, generation) => fetchEntry(sessionId, mark, generation))
}

/** Prefetches the first five sessions of a list. */
export function prefetchSessions(sessionIds: readonly string[]): void {
  for (const sessionId of sessionIds.slice(0, prefetchPerList)) prefetchSession(sessionId)
}

/** The fresh entry, or null; an entry older than five minutes is dropped on the way. */
export function getPrefetchedSession(sessionId: string): SessionPrefetchEntry | null {
  const entry = cache.get(sessionId)
  if (!entry) return null
  if (Date.now() - entry.fetchedAt > prefetchTtlMs) {
    cache.delete(sessionId)
    awaitingUrl.delete(sessionId)
    persistPrefetchCache()
    return null
  }
  // Restored without its media URL: not complete until the URL is back.
  if (awaitingUrl.has(sessionId)) return null
  return entry
}

export function invalidatePrefetchedSession(sessionId: string): void {
  cache.delete(sessionId)
  awaitingUrl.delete(sessionId)
  inFlight.delete(sessionId)
  persistPrefetchCache()
}

export function clearSessionPrefetch(): void {
  prefetchGeneration += 1
  cache.clear()
  inFlight.clear()
  awaitingUrl.clear()
  try {
    sessionStorage.removeItem(prefetchStorageKey)
  } catch (error) {
    log.warn('Failed to clear prefetch cache from sessionStorage', error)
  }
}

function restorePrefetchCache(): void {
  try {
    const text = sessionStorage.getItem(prefetchStorageKey)
    if (text === null) return
    const pairs: unknown = JSON.parse(text)
    if (!Array.isArray(pairs)) throw new Error('The stored prefetch cache is not a list')
    for (const pair of pairs) {
      const checked = tryCheckRecord(StoredPair, pair)
      if (!checked.success) {
        log.warn('Dropped a stored prefetch entry that does not match its record', checked.problems)
        continue
      }
      const [sessionId, stored] = checked.data
      if (Date.now() - stored.fetchedAt >= prefetchTtlMs) continue
      cache.set(sessionId, { ...stored, audioUrl: null })
      if (mediaUploadOf(stored.sessionDetail)) awaitingUrl.add(sessionId)
    }
  } catch (error) {
    log.warn('Failed to parse prefetch cache from sessionStorage', error)
  }
}

restorePrefetchCache()
registerReset('session prefetch cache', clearSessionPrefetch)
