import { apiJson, apiPath } from '../../core/http'

export type Turnaround = '24hours' | '48hours'

/** The order record as the server sends it (not checked). */
export interface ProNotesOrder {
  id: string
  userId: string
  sessionId: string
  uploadId: string
  orderType: string
  orderStatus: string
  orderOptions: Record<string, unknown>
  totalAmount?: number
  unitAmount?: number
  currency?: string
  createdAt: string
  updatedAt: string
}

/** What the order dialog shows as the price. */
export interface ProNotesQuote {
  totalAmount: number
  unitAmount?: number
  currency: string
}

/** Statuses after which an order no longer takes notes, as the server counts them: a cancelled task too. */
const closedStatuses = new Set(['completed', 'canceled', 'order-cancelled', 'order-creation-failed'])
const isClosedStatus = (status: string) => closedStatuses.has(status) || status.startsWith('task-cancelled')

function orderBody(uploadId: string, turnaroundTime: Turnaround) {
  return { orderType: 'pro-notes', uploadId, turnaroundTime }
}

/** The price of professional notes for a recording; nothing is ordered. */
export async function quoteProNotesOrder(
  uploadId: string,
  turnaroundTime: Turnaround = '48hours',
): Promise<ProNotesQuote> {
  const answer = await apiJson<{ data: Partial<ProNotesOrder> }>('/self/orders', {
    method: 'POST',
    body: { ...orderBody(uploadId, turnaroundTime), quote: true },
  })
  const data = answer?.data ?? {}
  return { totalAmount: data.totalAmount ?? 0, unitAmount: data.unitAmount, currency: data.currency ?? 'usd' }
}

export async function createProNotesOrder(
  uploadId: string,
  turnaroundTime: Turnaround = '48hours',
): Promise<{ order: ProNotesOrder }> {
  const answer = await apiJson<{ data: ProNotesOrder }>('/self/orders', {
    method: 'POST',
    body: orderBody(uploadId, turnaroundTime),
  })
  return { order: answer?.data as ProNotesOrder }
}

export async function listOrders(): Promise<ProNotesOrder[]> {
  const answer = await apiJson<{ data: ProNotesOrder[] }>('/self/orders')
  return answer?.data ?? []
}

export async function markOrderInReview(orderId: string): Promise<void> {
  await apiJson(apiPath`/self/orders/${orderId}/in-review`, { method: 'PATCH' })
}

/** What says whether an order is open: a session's own summaries carry no session id. */
type OrderState = Pick<ProNotesOrder, 'orderType' | 'orderStatus'> & { sessionId?: string }

/**
 * The professional-notes order that is still open, the one a note-taker hands in; among all
 * orders, that of the session named.
 */
export function openProNotesOrder<O extends OrderState>(orders: readonly O[], sessionId?: string): O | undefined {
  return orders.find(
    (order) =>
      (sessionId === undefined || order.sessionId === sessionId) &&
      order.orderType === 'pro-notes' &&
      !isClosedStatus(order.orderStatus),
  )
}

/** The turnaround an organisation fixes, if any. */
export function organisationTurnaround(isOrganisationUser: boolean, hours: number | null): Turnaround | null {
  if (!isOrganisationUser || hours === null || hours === 0) return null
  return hours <= 24 ? '24hours' : '48hours'
}
