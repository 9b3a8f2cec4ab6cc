// STAND-INS until the uploads front end and the orders client land: the calls the folder
// pages make of them, with their shapes. Nothing here reaches the server.
import type { OrderForStatus } from '../../sessions'

export class NotAvailableYetError extends Error {
  constructor(what: string) {
    super(`${what} is not available in this build yet`)
    this.name = 'NotAvailableYetError'
  }
}

export interface SupplementaryUploadInput {
  sessionId: string
  file: File
  onProgress: (done: number, total: number) => void
}

export async function uploadSupplementaryStandIn(_input: SupplementaryUploadInput): Promise<string> {
  throw new NotAvailableYetError('Uploading supplementary files')
}

export async function deleteUploadStandIn(_uploadId: string): Promise<void> {
  throw new NotAvailableYetError('Deleting uploads')
}

export async function getUploadPresignedUrlStandIn(_uploadId: string): Promise<string> {
  throw new NotAvailableYetError('Downloading uploads')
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
