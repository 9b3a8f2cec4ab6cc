// STAND-INS until the orders client is wired: the calls the folder pages make of it, with
// their shapes. Nothing here reaches the server.
import type { OrderForStatus } from '../../sessions'

export class NotAvailableYetError extends Error {
  constructor(what: string) {
    super(`${what} is not available in this build yet`)
    this.name = 'NotAvailableYetError'
  }
}

/** No orders until the orders client lands: every session shows no notes status. */
export async function listOrdersStandIn(): Promise<OrderForStatus[]> {
  return []
}

export interface ProNotesOrder {
  totalAmount?: number
  unitAmount?: number
  currency?: string
}

export async function createProNotesOrderStandIn(_uploadId: string, _turnaround: '24hours' | '48hours'): Promise<{ order: ProNotesOrder }> {
  throw new NotAvailableYetError('Ordering professional notes')
}
