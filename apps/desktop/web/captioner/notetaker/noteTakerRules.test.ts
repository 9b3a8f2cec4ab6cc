import type { CalendarTask } from '../../core/records'
import { sortRows, type NoteTakerAssignment } from '../../sessions'
import { clamp01, fractionAlong } from '../review/pointerDrag'
import { mergeChatHistory } from '../review/useCaptionChatHistory'
import { captionStyle, storedColor, storedFamily } from '../guest/guestDisplay'
import * as Y from 'yjs'
import {
  assignmentDuration,
  filterAssignments,
  liveSessionValue,
  liveStatusBadge,
  noteStatusBadge,
  toLiveSessions,
  turnaroundKey,
} from './noteTakerRules'

describe('the note-taker dashboard', () => {
  it.each([
    [12, 'noteTaker.turnaround24'],
    [24, 'noteTaker.turnaround24'],
    [25, 'noteTaker.turnaround48'],
    [72, 'noteTaker.turnaround48'],
    [undefined, 'noteTaker.turnaround48'],
  ])('shows a turnaround of %s hours as %s', (hours, key) => {
    expect(turnaroundKey(hours)).toBe(key)
  })

  it.each([
    ['pending-completion', { key: 'noteStatus.pending' }, 'warning'],
    ['task-in-progress', { key: 'noteStatus.inProgress' }, 'info'],
    ['in-review', { key: 'noteStatus.inReview' }, 'accent'],
    ['completed', { key: 'noteStatus.done' }, 'success'],
    ['order-cancelled', { key: 'noteStatus.error' }, 'error'],
    ['assigned', { raw: 'assigned' }, 'muted'],
  ])('badges an order %s', (status, text, tone) => {
    expect(noteStatusBadge(status)).toEqual({ text, tone })
  })

  it.each([
    ['completed', true, { key: 'noteTaker.statusConfirmed' }, 'success'],
    ['scheduled', true, { key: 'noteTaker.statusSubmitted' }, 'info'],
    ['scheduled', false, { raw: 'scheduled' }, 'warning'],
    ['in-progress', false, { key: 'noteTaker.statusInProgress' }, 'info'],
    ['cancelled', false, { key: 'noteTaker.statusCancelled' }, 'error'],
    [null, false, { key: 'noteTaker.statusScheduled' }, 'warning'],
  ])('badges a live session %s, submitted %s', (status, submitted, text, tone) => {
    expect(liveStatusBadge(status, submitted)).toEqual({ text, tone })
  })

  const assignment = (title: string, orderId: string, uploads: NoteTakerAssignment['uploads'] = []) =>
    ({ id: title, title, orderId, orderStatus: 'assigned', uploads }) as NoteTakerAssignment

  it('searches titles and order ids as typed, blanks and all; blanks alone filter nothing', () => {
    const rows = [assignment('Intro abc', 'o-1'), assignment('Xabc', 'o-2'), assignment('Other', 'ABC-3')]
    expect(filterAssignments(rows, ' abc').map((row) => row.title)).toEqual(['Intro abc'])
    expect(filterAssignments(rows, 'ABC').map((row) => row.title)).toEqual(['Intro abc', 'Xabc', 'Other'])
    expect(filterAssignments(rows, '   ')).toBe(rows)
  })

  it('takes the duration of the first audio or video upload only, in seconds', () => {
    expect(
      assignmentDuration(
        assignment('a', 'o', [
          { mimeType: 'application/pdf', duration: 3, deletedAt: null },
          { mimeType: 'audio/webm', duration: 65, deletedAt: null },
        ]),
      ),
    ).toBe('1:05')
    expect(
      assignmentDuration(
        assignment('b', 'o', [
          { mimeType: 'video/mp4', duration: null, deletedAt: null },
          { mimeType: 'audio/webm', duration: 65, deletedAt: null },
        ]),
      ),
    ).toBeNull()
  })

  const task = (id: string, start: string | null, updated = '2030-01-01T00:00:00Z'): CalendarTask => ({
    id,
    name: id === 'unnamed' ? null : `Session ${id}`,
    status: null,
    start_time: start,
    end_time: null,
    service_type: null,
    updated_at: updated,
  })

  it('lists bookings newest first, marks the submitted ones, and sorts one without a start as the oldest', () => {
    const rows = toLiveSessions(
      [
        task('a', '2030-09-10T09:00:00Z'),
        task('unnamed', null, '2030-09-20T09:00:00Z'),
        task('c', '2030-09-15T09:00:00Z'),
      ],
      new Set(['c']),
      'Live Caption Session',
    )
    expect(rows.map((row) => [row.id, row.title, row.qvSubmitted])).toEqual([
      ['unnamed', 'Live Caption Session', false],
      ['c', 'Session c', true],
      ['a', 'Session a', false],
    ])
    const byStart = sortRows(rows, { key: 'startTime', direction: 'desc' }, liveSessionValue)
    expect(byStart.map((row) => row.id)).toEqual(['c', 'a', 'unnamed'])
  })
})

describe('the guest display choices', () => {
  it('reads unknown colours and fonts as the default, and styles the captions with the choice', () => {
    expect([storedColor('red'), storedColor('lime'), storedFamily('wingdings'), storedFamily(null)]).toEqual([
      'default',
      'lime',
      'default',
      'default',
    ])
    expect(captionStyle('default', 'default', false)).toEqual({})
    expect(captionStyle('yellow', 'georgia', true)).toEqual({
      color: '#fde68a',
      fontFamily: "Georgia, 'Times New Roman', serif",
      fontWeight: 700,
    })
  })
})

describe('the review', () => {
  it.each([
    [-20, 0],
    [0, 0],
    [50, 0.5],
    [140, 1],
  ])('takes a pointer at %d of a 100-wide track as %d', (position, fraction) => {
    expect(fractionAlong(position, 0, 100)).toBe(fraction)
    expect(clamp01(fraction)).toBe(fraction)
  })

  it('merges the chats by time; equal times keep the order of the first messages, then of each chat', () => {
    const chat = (id: string, messages: [string, number, 'guest' | 'captioner'][]) => {
      const doc = new Y.Doc()
      doc
        .getArray(`chat:${id}`)
        .push(
          messages.map(([text, timestamp, senderRole]) => ({ id: text, senderRole, senderName: id, text, timestamp })),
        )
      return doc
    }
    const chats = new Map([
      ['b', chat('b', [['b-first', 5, 'guest']])],
      [
        'a',
        chat('a', [
          ['a-first', 5, 'guest'],
          ['a-reply', 7, 'captioner'],
        ]),
      ],
      ['ghost', chat('ghost', [['unlisted', 1, 'guest']])],
    ])
    const merged = mergeChatHistory([{ uuid: 'a' }, { uuid: 'b' }], chats)
    expect(merged.map((message) => [message.text, message.channelUuid])).toEqual([
      ['a-first', 'a'],
      ['b-first', 'b'],
      ['a-reply', 'a'],
    ])
  })
})
