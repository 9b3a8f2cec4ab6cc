/** The professional-notes status of a session in the lists. */
export type NotesStatus = 'none' | 'requested' | 'in-progress' | 'done' | 'error'

export const failedOrderStatuses = [
  'canceled',
  'order-cancelled',
  'order-creation-failed',
  'task-cancelled',
  'task-cancelled--duplicate',
  'task-cancelled--media-quality',
  'task-cancelled--missing-media',
  'task-cancelled--no-discussion',
] as const

const statusOfOrder: Record<string, NotesStatus> = {
  'pending-task-creation': 'requested',
  'pending-task-completion': 'requested',
  'pending-completion': 'requested',
  assigned: 'in-progress',
  'in-review': 'in-progress',
  pending: 'in-progress',
  'task-in-progress': 'in-progress',
  completed: 'done',
  ...Object.fromEntries(failedOrderStatuses.map((status) => [status, 'error' as const])),
}

export function notesStatusFromOrder(orderStatus: string | null | undefined): NotesStatus {
  if (typeof orderStatus !== 'string' || !Object.hasOwn(statusOfOrder, orderStatus)) return 'none'
  return statusOfOrder[orderStatus] ?? 'none'
}

export interface OrderForStatus {
  sessionId?: string | null
  orderType?: string
  orderStatus?: string | null
}

/** Per session, the status of its first professional-notes order that is neither none nor failed. */
export function notesStatusesFromOrders(orders: readonly OrderForStatus[]): Map<string, NotesStatus> {
  const statuses = new Map<string, NotesStatus>()
  for (const order of orders) {
    if (!order.sessionId || order.orderType !== 'pro-notes') continue
    const status = notesStatusFromOrder(order.orderStatus)
    const held = statuses.get(order.sessionId)
    if (held === undefined || held === 'none' || (held === 'error' && status !== 'error'))
      statuses.set(order.sessionId, status)
  }
  return statuses
}

const progress: Record<NotesStatus, number | null> = { none: null, requested: 1, 'in-progress': 2, done: 3, error: 4 }

/** Where a status sorts: by how far the order has come, failed last; none has no value. */
export function notesStatusOrder(status: NotesStatus): number | null {
  return progress[status]
}
