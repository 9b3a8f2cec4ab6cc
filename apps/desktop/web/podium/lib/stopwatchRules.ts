export const fiveMinuteWarningSeconds = 300

/** What the stopwatch has already said about the current recording. */
export interface StopwatchMarks {
  lastAnnouncedMinute: number
  fiveMinuteWarned: boolean
  limitReached: boolean
}

export const freshStopwatchMarks: StopwatchMarks = {
  lastAnnouncedMinute: 0,
  fiveMinuteWarned: false,
  limitReached: false,
}

export type StopwatchNews =
  { kind: 'limit' } | { kind: 'minutes'; count: number } | { kind: 'fiveMinutes' } | { kind: 'none' }

/**
 * What one tick of a running stopwatch brings: the limit once it is reached (and nothing
 * else then), otherwise each new whole minute, and once the warning that five minutes remain
 * (which takes the place of a minute announced on the same tick).
 */
export function stopwatchTick(
  elapsedMs: number,
  maxSeconds: number,
  marks: StopwatchMarks,
): { marks: StopwatchMarks; news: StopwatchNews } {
  const seconds = Math.floor(elapsedMs / 1000)
  if (seconds >= maxSeconds) {
    if (marks.limitReached) return { marks, news: { kind: 'none' } }
    return { marks: { ...marks, limitReached: true }, news: { kind: 'limit' } }
  }
  let next = marks
  let news: StopwatchNews = { kind: 'none' }
  const minutes = Math.floor(seconds / 60)
  if (minutes > marks.lastAnnouncedMinute && minutes > 0) {
    next = { ...next, lastAnnouncedMinute: minutes }
    news = { kind: 'minutes', count: minutes }
  }
  const remaining = maxSeconds - seconds
  if (!next.fiveMinuteWarned && remaining <= fiveMinuteWarningSeconds && remaining > 0) {
    next = { ...next, fiveMinuteWarned: true }
    news = { kind: 'fiveMinutes' }
  }
  return { marks: next, news }
}
