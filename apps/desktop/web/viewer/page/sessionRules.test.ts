import { describe, expect, it } from 'vitest'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import type { SessionDetail } from '../../sessions'
import { noteTakerOrderId } from './sessionRules'

const noteTaker = { ...sampleUser, role: 'Worker' } as User
const order = (id: string, orderStatus: string, orderType = 'pro-notes') => ({
  id,
  orderType,
  orderStatus,
  createdAt: '2024-05-02T10:00:00Z',
})
const sessionWith = (orders: ReturnType<typeof order>[]) => ({ orders }) as unknown as SessionDetail

describe("the order a note-taker's hand-in goes to", () => {
  it.each([
    ['a closed first order and an open second', [order('done', 'completed'), order('open', 'in-progress')], 'open'],
    ['a cancelled order before an open one', [order('gone', 'order-cancelled'), order('open', 'pending')], 'open'],
    ['another kind of order that is open', [order('quiz', 'pending', 'quiz'), order('open', 'pending')], 'open'],
    [
      'a task cancelled before an open order',
      [order('dup', 'task-cancelled--duplicate'), order('open', 'assigned')],
      'open',
    ],
    [
      'closed orders only',
      [order('done', 'completed'), order('failed', 'order-creation-failed'), order('gone', 'task-cancelled')],
      null,
    ],
    ['no orders', [], null],
  ])('%s', (_name, orders, expected) => {
    expect(noteTakerOrderId(sessionWith(orders), noteTaker)).toBe(expected)
  })

  it('is none for a user who takes no notes', () => {
    expect(noteTakerOrderId(sessionWith([order('open', 'pending')]), sampleUser as User)).toBeNull()
  })
})
