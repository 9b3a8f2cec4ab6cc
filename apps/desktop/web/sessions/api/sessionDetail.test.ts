import { describe, expect, it } from 'vitest'
import { z } from 'zod'
import { lenientBooleanField, optionalLenientBooleanField } from '../../core/records'
import { parseKeywords, parseQuiz, ServerSessionDetail } from './sessionDetail'

const upload = {
  id: 'up-1',
  type: 'qv-desktop-recording',
  mimeType: 'audio/webm',
  status: 'completed',
  duration: 65000,
  createdAt: '2024-05-01T10:00:00Z',
}

const detail = {
  id: 's-1',
  userId: 'u-1',
  title: 'Lecture',
  createdAt: '2024-05-01T10:00:00Z',
  updatedAt: '2024-05-01T10:00:00Z',
  originalCreatedAt: '2024-05-01T10:00:00Z',
  uploads: [upload],
  orders: [{ id: 'o-1', orderType: 'pro-notes', orderStatus: 'completed', createdAt: '2024-05-02T10:00:00Z' }],
}

describe('lenient booleans', () => {
  const Flags = z.object({ flag: lenientBooleanField, maybe: optionalLenientBooleanField })
  it.each([
    [
      { flag: 1, maybe: '1' },
      { flag: true, maybe: true },
    ],
    [
      { flag: 7, maybe: 'true' },
      { flag: true, maybe: true },
    ],
    [
      { flag: 'true', maybe: 0 },
      { flag: true, maybe: false },
    ],
    [
      { flag: '0', maybe: 'false' },
      { flag: false, maybe: false },
    ],
    [
      { flag: '', maybe: '' },
      { flag: false, maybe: false },
    ],
    [
      { flag: null, maybe: null },
      { flag: false, maybe: null },
    ],
    [{}, { flag: false }],
  ])('fields read %j as %j', (input, expected) => {
    expect(Flags.parse(input)).toEqual(expected)
  })

  it('fails on other texts', () => {
    expect(Flags.safeParse({ flag: 'yes' }).success).toBe(false)
    expect(Flags.safeParse({ flag: true, maybe: 'no' }).success).toBe(false)
  })
})

describe('parseKeywords and parseQuiz', () => {
  it.each([
    ['["alpha","beta",3]', ['alpha', 'beta']],
    [
      ['alpha', 4, 'beta'],
      ['alpha', 'beta'],
    ],
    ['[]', []],
    ['{"a":1}', null],
    ['not json', null],
    [null, null],
    [42, null],
  ])('keywords %j give %j', (input, expected) => {
    expect(parseKeywords(input)).toEqual(expected)
  })

  it.each([
    ['[{"question":"Q","answer":"A","extra":1},{"question":"only"}]', [{ question: 'Q', answer: 'A' }]],
    [[{ question: 'Q', answer: 'A' }], [{ question: 'Q', answer: 'A' }]],
    [[{ question: 1, answer: 'A' }], null],
    ['[]', null],
    ['{', null],
    [{ question: 'Q', answer: 'A' }, null],
  ])('quiz %j gives %j', (input, expected) => {
    expect(parseQuiz(input)).toEqual(expected)
  })
})

describe('the session detail', () => {
  it('maps the detail and nulls what is absent', () => {
    expect(ServerSessionDetail.parse({ ...detail, extra: 'dropped' })).toEqual({
      ...detail,
      folderId: null,
      noteTakerId: null,
      podiumHardwareId: null,
      isShared: false,
      uploads: [
        {
          ...upload,
          sollwickProjectStatus: null,
          abstract: null,
          keywords: null,
          quiz: null,
          title: null,
          fileSize: null,
          uploadSource: null,
        },
      ],
    })
  })

  it.each([
    [1, true],
    ['1', true],
    ['true', true],
    [0, false],
    ['0', false],
    ['false', false],
    ['', false],
    [null, false],
  ])('reads isShared %j as %j', (isShared, expected) => {
    expect(ServerSessionDetail.parse({ ...detail, isShared }).isShared).toBe(expected)
  })

  it.each([
    [0, null],
    ['', null],
    [null, null],
    [undefined, null],
    ['2048', 2048],
    ['0', 0],
    [512, 512],
    ['lots', null],
  ])('reads fileSize %j as %j', (fileSize, expected) => {
    expect(ServerSessionDetail.parse({ ...detail, uploads: [{ ...upload, fileSize }] }).uploads[0]?.fileSize).toBe(
      expected,
    )
  })

  it('leaves deleted uploads out and keeps the order of the others', () => {
    const uploads = [
      { ...upload, id: 'a' },
      { ...upload, id: 'b', deletedAt: '2024-05-01T11:00:00Z' },
      { ...upload, id: 'c', deletedAt: null, duration: undefined },
    ]
    const mapped = ServerSessionDetail.parse({ ...detail, uploads }).uploads
    expect(mapped.map((entry) => [entry.id, entry.duration])).toEqual([
      ['a', 65000],
      ['c', null],
    ])
  })

  it.each([
    ['a missing title', { ...detail, title: undefined }],
    ['isShared "yes"', { ...detail, isShared: 'yes' }],
    ['no orders', { ...detail, orders: undefined }],
    ['an order without its status', { ...detail, orders: [{ id: 'o', orderType: 'pro-notes', createdAt: 'x' }] }],
  ])('fails on %s', (_name, value) => {
    expect(ServerSessionDetail.safeParse(value).success).toBe(false)
  })

  it('never fails on keywords or quizzes of the wrong shape', () => {
    const parsed = ServerSessionDetail.parse({ ...detail, uploads: [{ ...upload, keywords: '{', quiz: { nope: 1 } }] })
    expect(parsed.uploads[0]).toMatchObject({ keywords: null, quiz: null })
  })
})
