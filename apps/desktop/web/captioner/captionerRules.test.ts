import * as Y from 'yjs'
import { bookingZone, formatChatTime, formatSessionTimeRange } from './chat/chatTimes'
import { badgeText } from './chat/GuestChatsPanel'
import { sessionInfoParts } from './chat/SessionInfoLine'
import { storedFontSize } from './chat/useCaptionDisplayPrefs'
import { defaultGuestName } from './chat/useGuestIdentity'
import { submissionTitle } from './page/captionerSubmission'
import { guestLink } from './room/guestLink'
import { captionerPresent, isSessionEnded } from './room/presence'
import { readChatMessages, readRegistry } from './room/roomLayout'
import { formatElapsedClock } from './workspace/elapsedClock'
import { toLiveSessions } from './notetaker/noteTakerRules'
import { formatZonedDateTime, timeZoneName } from '../ui'

describe('presence of the captioner, by the server clock', () => {
  const now = 1_800_000_000_000
  it.each([
    [undefined, now, false],
    ['0', now, false],
    ['soon', now, false],
    ['', now, false],
    [String(now - 11_999), now, true],
    [String(now - 12_000), now, false],
    // A stamp the reader's own clock would put in the future still counts as fresh.
    [String(now + 3_000), now, true],
  ])('lastSeen %j at %d: present %s', (lastSeen, serverNow, present) => {
    expect(captionerPresent(lastSeen, serverNow)).toBe(present)
  })

  it('counts the session ended only at exactly "true"', () => {
    expect([isSessionEnded('true'), isSessionEnded('TRUE'), isSessionEnded(true), isSessionEnded(undefined)]).toEqual([
      true,
      false,
      false,
      false,
    ])
  })
})

describe('texts of the captioner screens', () => {
  it.each([
    [0, '00:00'],
    [65, '01:05'],
    [3599, '59:59'],
    [3600, '1:00:00'],
    [3725, '1:02:05'],
  ])('the elapsed clock of %d s reads %s', (seconds, text) => {
    expect(formatElapsedClock(seconds)).toBe(text)
  })

  it.each([
    [9, 9, '9'],
    [10, 9, '9+'],
    [99, 99, '99'],
    [100, 99, '99+'],
  ])('a count of %d with a cap of %d shows %s', (count, cap, text) => {
    expect(badgeText(count, cap)).toBe(text)
  })

  it.each([
    ['Genetics seminar', 'Genetics seminar'],
    ['  Genetics  ', 'Genetics'],
    ['   ', 'Live Caption — 14 Dec 2026'],
    [null, 'Live Caption — 14 Dec 2026'],
  ])('a booking named %j is submitted as %j', (name, title) => {
    expect(submissionTitle(name, new Date('2026-12-14T10:00:00Z'))).toBe(title)
  })

  it('names a new guest after its id', () => {
    expect(defaultGuestName('3fa85f64-5717-4562-b3fc-2c963f66afa6')).toBe('Guest 3FA')
  })

  it('reads a stored font size outside the three classes as normal', () => {
    expect([storedFontSize('text-2xl'), storedFontSize('text-5xl'), storedFontSize(null)]).toEqual([
      'text-2xl',
      'text-xl',
      'text-xl',
    ])
  })

  it('writes a chat time as two-digit hours and minutes', () => {
    expect(formatChatTime(new Date(2030, 8, 16, 9, 5).getTime())).toMatch(/09.05/)
  })
})

describe('the booking line', () => {
  it.each([
    [
      'one day: the date once',
      '2030-09-16T09:00:00Z',
      '2030-09-16T10:30:00Z',
      'UTC',
      /^16 Sept? 2030, 09:00 – 10:30 UTC$/,
    ],
    [
      'over midnight: both dates',
      '2030-09-16T22:00:00Z',
      '2030-09-17T01:00:00Z',
      'UTC',
      /^16 Sept? 2030, 22:00 – 17 Sept? 2030, 01:00 UTC$/,
    ],
    ['in its own zone', '2030-01-16T09:00:00Z', null, 'Europe/Oslo', /^16 Jan 2030, 10:00 CET$/],
    [
      'an unknown zone: in UTC',
      '2030-09-16T09:00:00Z',
      '2030-09-16T10:00:00Z',
      'Mars/Olympus',
      /^16 Sept? 2030, 09:00 – 10:00 UTC$/,
    ],
  ])('%s', (_what, start, end, zone, expected) => {
    expect(formatSessionTimeRange(start, end, zone)).toMatch(expected)
  })

  it('names the zone of this machine for a booking without one', () => {
    const start = '2030-09-16T09:00:00Z'
    expect(formatSessionTimeRange(start, null, null)).toMatch(
      new RegExp(` ${timeZoneName(new Date(start)).replace(/[+]/g, '\\+')}$`),
    )
  })

  it('shows a booking at the same time, in the same named zone, on the dashboard and on its pages', () => {
    const [task] = toLiveSessions(
      [
        {
          id: 'live-1',
          name: 'Genetics',
          status: null,
          start_time: '2030-06-16T09:00:00Z',
          end_time: null,
          tz: 'Europe/London',
          service_type: null,
          updated_at: '2030-06-01T00:00:00Z',
        },
      ],
      new Set(),
      'Live Caption Session',
    )
    const onPage = formatSessionTimeRange(task!.startTime!, null, task!.tz)
    const onDashboard = formatZonedDateTime(task!.startTime, 'DD/MM/YYYY', bookingZone(task!.tz))
    expect(onPage).toMatch(/^16 Jun 2030, 10:00 BST$/)
    expect(onDashboard).toMatch(/^16\/06\/2030, 10:00( AM)? BST$/)
  })

  it('joins the fallback, the time range and the course, and shows nothing without them', () => {
    const info = {
      startTime: '2030-09-16T09:00:00Z',
      endTime: null,
      tz: 'UTC',
      courseCode: 'BIO204',
      courseName: 'Genetics',
      college: 'Talvane College',
    }
    expect(sessionInfoParts(info, 'Live Captioning')).toEqual([
      'Live Captioning',
      expect.stringMatching(/^16 Sept? 2030, 09:00 UTC$/),
      'BIO204',
      'Genetics',
    ])
    expect(sessionInfoParts(undefined, undefined)).toEqual([])
  })
})

describe('the guest link', () => {
  it.each([
    [
      'the web address',
      'https://captions.example.test/',
      'app://localhost',
      'https://captions.example.test/join/live-1',
    ],
    ["the page's own origin", null, 'http://127.0.0.1:5173', 'http://127.0.0.1:5173/join/live-1'],
    ['none in the desktop app without a web address', null, null, null],
  ])('uses %s', (_what, webBaseUrl, origin, link) => {
    expect(guestLink('live-1', webBaseUrl, origin)).toBe(link)
  })
})

describe('the caption room as read', () => {
  it('lists registry entries by time, equal times in the map order, and skips what is no entry', () => {
    const ydoc = new Y.Doc()
    const guests = ydoc.getMap('guestRegistry')
    guests.set('b', { name: 'Bea', joinedAt: 20 })
    guests.set('a', { name: 'Al', joinedAt: 10 })
    guests.set('c', { name: 'Cy', joinedAt: 20 })
    guests.set('x', { name: 42 })
    const order = readRegistry(guests, 'guests').map((entry) => entry.uuid)
    const mapOrder = [...guests.keys()].filter((key) => key !== 'x' && key !== 'a')
    expect(order).toEqual(['a', ...mapOrder])
  })

  it('reads only well-formed chat messages', () => {
    const ydoc = new Y.Doc()
    ydoc
      .getArray('chat:g1')
      .push([
        { id: '1', senderRole: 'guest', senderName: 'Al', text: 'Hi', timestamp: 1 },
        { id: '2', senderRole: 'admin', senderName: 'Eve', text: 'Hi', timestamp: 2 },
        { id: '3', senderRole: 'captioner', senderName: 'Captioner', text: '', timestamp: 3 },
        'junk',
      ])
    expect(readChatMessages(ydoc, 'g1').map((message) => message.id)).toEqual(['1'])
  })
})
