import { describe, expect, it } from 'vitest'
import { AiTextResponse, maxReadAloudChars, RewriteTone } from './aiText'
import { CalendarTask, NoteTakerInfo } from './bookings'

const task = {
  id: 't-1',
  name: 'Biology 101',
  status: null,
  start_time: '2024-05-01T09:00:00Z',
  end_time: null,
  service_type: 'captioning',
  updated_at: '2024-04-30T12:00:00Z',
}

const info = {
  name: 'Biology 101',
  start_time: null,
  end_time: null,
  tz: 'Europe/London',
  service_type: null,
  courseCode: 'BIO101',
  college: null,
  courseName: null,
}

describe('assistant-tool and booking records', () => {
  it.each([
    ['a tone', RewriteTone, 'formal', true],
    ['an unknown tone', RewriteTone, 'angry', false],
    ['an AI answer', AiTextResponse, { status: 'success', data: { rewritten_text: 'x' } }, true],
    ['an AI answer with a number', AiTextResponse, { status: 'success', data: { rewritten_text: 1 } }, false],
    ['a failed AI answer', AiTextResponse, { status: 'error', data: {} }, false],
    ['a calendar task', CalendarTask, task, true],
    ['a calendar task without updated_at', CalendarTask, { ...task, updated_at: undefined }, false],
    ['a calendar task whose start is no date-time', CalendarTask, { ...task, start_time: 'soon' }, false],
    ['a booking', NoteTakerInfo, info, true],
    ['a booking without a name', NoteTakerInfo, { ...info, name: null }, false],
    ['a booking whose college is missing', NoteTakerInfo, { ...info, college: undefined }, false],
  ])('%s → %s', (_, record, value, passes) => {
    expect(record.safeParse(value).success).toBe(passes)
  })

  it('reads aloud at most 5000 characters', () => {
    expect(maxReadAloudChars).toBe(5000)
  })
})
