import type { Bookmark } from '../../core/records'

export type ScreenBookmark = Bookmark

/** A bookmark at the elapsed second, as the screen recording keeps them in memory. */
export function newBookmark(
  elapsedSeconds: number,
  now: Date = new Date(),
  random: () => number = Math.random,
): ScreenBookmark {
  return {
    id: `bm-${now.getTime()}-${random().toString(36).slice(2, 8)}`,
    timestamp: elapsedSeconds,
    wordIndex: 0,
    colour: 'blue',
    updatedAt: now.toISOString(),
  }
}
