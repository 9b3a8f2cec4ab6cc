import { z } from 'zod'

/** The body of every successful JSON answer, around its record. */
export function ApiEnvelope<T extends z.ZodType>(data: T) {
  return z.object({ status: z.literal('success'), data })
}
export type ApiEnvelope<T> = { status: 'success'; data: T }

export const Pagination = z.object({
  total: z.number(),
  perPage: z.number(),
  currentPage: z.number(),
  lastPage: z.number(),
  from: z.number(),
  to: z.number(),
  prevPage: z.number().nullable(),
  nextPage: z.number().nullable(),
})
export type Pagination = z.infer<typeof Pagination>

export const SessionSortField = z.enum(['createdAt', 'title', 'updatedAt'])
export type SessionSortField = z.infer<typeof SessionSortField>

export const SortOrder = z.enum(['asc', 'desc'])
export type SortOrder = z.infer<typeof SortOrder>

export const InclusionFilter = z.enum(['only', 'include', 'exclude'])
export type InclusionFilter = z.infer<typeof InclusionFilter>
