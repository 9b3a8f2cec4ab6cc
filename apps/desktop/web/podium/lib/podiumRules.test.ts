import { podiumRecord } from '../testing/podiumRecord'
import { formatElapsedSince } from './elapsedSince'
import { podiumRowStatus } from './podiumRowStatus'
import { preemptTextMatches } from './preemptMatch'
import { freshStopwatchMarks, stopwatchTick, type StopwatchMarks } from './stopwatchRules'

const now = Date.parse('2026-12-14T12:00:00Z')
const ago = (seconds: number) => new Date(now - seconds * 1000).toISOString()

describe('formatElapsedSince', () => {
  it.each([
    [ago(30), '<1 min'],
    [ago(60), '1 min'],
    [ago(59 * 60), '59 min'],
    [ago(60 * 60), '1h 0m'],
    [ago(125 * 60 + 59), '2h 5m'],
    // A clock behind the server's never shows a negative time.
    [new Date(now + 90_000).toISOString(), '<1 min'],
    ['not a date', null],
    ['', null],
    [null, null],
    [undefined, null],
  ])('%j → %j', (value, label) => {
    expect(formatElapsedSince(value, now)).toBe(label)
  })
})

describe('the take-over text', () => {
  it.each([
    ['Room 101', 'room 101', true],
    ['Room 101', '  ROOM 101 ', true],
    [' Room 101 ', 'Room 101', true],
    ['Room 101', 'Room 10', false],
    ['Room 101', '', false],
    [null, '', true],
    ['   ', '', true],
  ])('for %j, %j matches: %s', (name, typed, matches) => {
    expect(preemptTextMatches(name, typed)).toBe(matches)
  })
})

describe("a podium row's status", () => {
  it.each([
    ['recording, yet unreachable', { status: 'recording', isOnline: false }, 'recording'],
    ['paused', { status: 'paused' }, 'paused'],
    ['recording without microphone access', { status: 'recording', microphonePermission: 'denied' }, 'recording'],
    ['idle, online, microphone not granted', { microphonePermission: 'notDetermined' }, 'needsAttention'],
    ['idle, offline, camera not granted', { isOnline: false, cameraPermission: 'denied' }, 'offline'],
    ['status offline but reachable', { status: 'offline' }, 'online'],
    ['idle and online', {}, 'online'],
  ] as const)('%s → %s', (_, fields, status) => {
    expect(podiumRowStatus(podiumRecord(fields))).toBe(status)
  })
})

describe('the stopwatch announcements', () => {
  const run = (fromSeconds: number, toSeconds: number, marks: StopwatchMarks = freshStopwatchMarks) => {
    const said: string[] = []
    for (let seconds = fromSeconds; seconds <= toSeconds; seconds += 1) {
      const tick = stopwatchTick(seconds * 1000, 10_800, marks)
      marks = tick.marks
      if (tick.news.kind === 'minutes') said.push(`${seconds}: ${tick.news.count} min`)
      else if (tick.news.kind !== 'none') said.push(`${seconds}: ${tick.news.kind}`)
    }
    return said
  }

  it('names each new minute, from the first', () => {
    expect(run(0, 185)).toEqual(['60: 1 min', '120: 2 min', '180: 3 min'])
  })

  it('warns once at five minutes left, instead of that minute, then calls the limit once', () => {
    const marks = { lastAnnouncedMinute: 174, fiveMinuteWarned: false, limitReached: false }
    expect(run(174 * 60, 10_810, marks)).toEqual([
      '10500: fiveMinutes',
      '10560: 176 min',
      '10620: 177 min',
      '10680: 178 min',
      '10740: 179 min',
      '10800: limit',
    ])
  })

  it('says nothing for minutes already past when restored, and no warning twice', () => {
    expect(run(125 * 60, 126 * 60, { ...freshStopwatchMarks, lastAnnouncedMinute: 125 })).toEqual(['7560: 126 min'])
    expect(run(10_600, 10_620, { lastAnnouncedMinute: 176, fiveMinuteWarned: true, limitReached: false })).toEqual([
      '10620: 177 min',
    ])
  })
})
