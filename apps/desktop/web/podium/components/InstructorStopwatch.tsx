import { useEffect, useImperativeHandle, useRef, useState, type Ref } from 'react'
import { useTranslation } from 'react-i18next'
import { formatDurationSeconds } from '../../ui'
import { freshStopwatchMarks, stopwatchTick, type StopwatchMarks } from '../lib/stopwatchRules'

export interface InstructorStopwatchHandle {
  start: () => void
  stop: () => void
  reset: () => void
  /** Shows `ms` as the time so far, running or not; minutes already past are not announced. */
  restore: (ms: number, running: boolean) => void
  isRunning: () => boolean
}

export interface InstructorStopwatchProps {
  ref?: Ref<InstructorStopwatchHandle>
  maxSeconds: number
  onMaxTimeReached: (elapsedMs: number) => void
}

const tickMs = 250

/**
 * The recording clock. Its time is read from the clock at every tick, so late ticks do not
 * drift; it keeps its time across stops until it is reset or restored.
 */
export function InstructorStopwatch({ ref, maxSeconds, onMaxTimeReached }: InstructorStopwatchProps) {
  const { t } = useTranslation()
  const [elapsedMs, setElapsedMs] = useState(0)
  const [announcement, setAnnouncement] = useState('')
  const running = useRef(false)
  const accumulated = useRef(0)
  const spanStart = useRef(0)
  const timer = useRef<ReturnType<typeof setInterval> | null>(null)
  const marks = useRef<StopwatchMarks>(freshStopwatchMarks)
  const latest = useRef({ maxSeconds, onMaxTimeReached, t })
  latest.current = { maxSeconds, onMaxTimeReached, t }

  useImperativeHandle(ref, () => {
    const clearTicks = () => {
      if (timer.current !== null) clearInterval(timer.current)
      timer.current = null
    }
    const tick = () => {
      const elapsed = accumulated.current + (Date.now() - spanStart.current)
      setElapsedMs(elapsed)
      const { maxSeconds: max, onMaxTimeReached: onMax, t: translate } = latest.current
      const result = stopwatchTick(elapsed, max, marks.current)
      marks.current = result.marks
      const news = result.news
      if (news.kind === 'limit') onMax(elapsed)
      else if (news.kind === 'minutes')
        setAnnouncement(translate('podium.stopwatch.minutesElapsed', { count: news.count }))
      else if (news.kind === 'fiveMinutes') setAnnouncement(translate('podium.stopwatch.fiveMinutesRemaining'))
    }
    const beginSpan = () => {
      spanStart.current = Date.now()
      running.current = true
      timer.current = setInterval(tick, tickMs)
    }
    return {
      start() {
        if (running.current) return
        beginSpan()
      },
      stop() {
        if (!running.current) return
        clearTicks()
        accumulated.current += Date.now() - spanStart.current
        running.current = false
      },
      reset() {
        clearTicks()
        running.current = false
        accumulated.current = 0
        marks.current = freshStopwatchMarks
        setElapsedMs(0)
        setAnnouncement('')
      },
      restore(ms, run) {
        clearTicks()
        running.current = false
        const value = Math.max(0, ms)
        accumulated.current = value
        setElapsedMs(value)
        marks.current = {
          lastAnnouncedMinute: Math.floor(value / 60_000),
          fiveMinuteWarned: marks.current.fiveMinuteWarned,
          limitReached: false,
        }
        if (run) beginSpan()
      },
      isRunning: () => running.current,
    }
  }, [])

  useEffect(
    () => () => {
      if (timer.current !== null) clearInterval(timer.current)
    },
    [],
  )

  return (
    <>
      <span
        role="timer"
        aria-live="off"
        data-testid="instructor-stopwatch-display"
        className="font-mono text-sm tabular-nums"
      >
        {formatDurationSeconds(Math.floor(elapsedMs / 1000))}
      </span>
      <span className="sr-only" role="status" aria-live="polite">
        {announcement}
      </span>
    </>
  )
}
