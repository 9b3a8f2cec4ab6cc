import { z } from 'zod'
import { apiData, apiPath } from '../../core/http'
import { QuizItem, lenientBooleanField } from '../../core/records'
import { checkedId } from './pathIds'
import { withoutDeleted } from './sessionRecords'

/** A list of strings from a list or its JSON text; anything else is null. */
export function parseKeywords(value: unknown): string[] | null {
  const parsed = parseIfText(value)
  if (!Array.isArray(parsed)) return null
  return parsed.filter((item): item is string => typeof item === 'string')
}

/** The valid quiz items of a list or its JSON text; null when none is valid. */
export function parseQuiz(value: unknown): QuizItem[] | null {
  const parsed = parseIfText(value)
  if (!Array.isArray(parsed)) return null
  const items = parsed.flatMap((item) => {
    const checked = QuizItem.safeParse(item)
    return checked.success ? [checked.data] : []
  })
  return items.length > 0 ? items : null
}

const unparsable = Symbol('unparsable')

function parseIfText(value: unknown): unknown {
  if (typeof value !== 'string') return value
  try {
    return JSON.parse(value) as unknown
  } catch {
    return unparsable
  }
}

/** 0, "", null and absent mean no size; text is read as a number. */
function toFileSize(value: number | string | null | undefined): number | null {
  if (value === 0 || value === '' || value === null || value === undefined) return null
  const size = Number(value)
  return Number.isFinite(size) ? size : null
}

// The texts the server's detail and the mapped record both carry unchanged.
const uploadTexts = {
  id: z.string(),
  type: z.string(),
  mimeType: z.string(),
  status: z.string(),
  createdAt: z.string(),
}
const sessionTexts = {
  id: z.string(),
  userId: z.string(),
  title: z.string(),
  createdAt: z.string(),
  updatedAt: z.string(),
  originalCreatedAt: z.string(),
}

export const SessionUpload = z.object({
  ...uploadTexts,
  duration: z.number().nullable(),
  sollwickProjectStatus: z.string().nullable(),
  abstract: z.string().nullable(),
  keywords: z.array(z.string()).nullable(),
  quiz: z.array(QuizItem).nullable(),
  title: z.string().nullable(),
  fileSize: z.number().nullable(),
  uploadSource: z.string().nullable(),
})
export type SessionUpload = z.infer<typeof SessionUpload>

export const OrderSummary = z.object({
  id: z.string(),
  orderType: z.string(),
  orderStatus: z.string(),
  createdAt: z.string(),
})
export type OrderSummary = z.infer<typeof OrderSummary>

/** The session page's record of one session, as mapped from the server's detail. */
export const SessionDetail = z.object({
  ...sessionTexts,
  folderId: z.string().nullable(),
  noteTakerId: z.string().nullable(),
  uploads: z.array(SessionUpload),
  orders: z.array(OrderSummary),
  isShared: z.boolean(),
  podiumHardwareId: z.string().nullable(),
})
export type SessionDetail = z.infer<typeof SessionDetail>

const optionalText = z.string().nullish()

const ServerDetailUpload = z.object({
  ...uploadTexts,
  duration: z.number().nullish(),
  deletedAt: optionalText,
  sollwickProjectStatus: optionalText,
  abstract: optionalText,
  keywords: z.unknown().optional(),
  quiz: z.unknown().optional(),
  title: optionalText,
  fileSize: z.union([z.number(), z.string()]).nullish(),
  uploadSource: optionalText,
})
type ServerDetailUpload = z.infer<typeof ServerDetailUpload>

function toSessionUpload(upload: ServerDetailUpload): SessionUpload {
  return {
    id: upload.id,
    type: upload.type,
    mimeType: upload.mimeType,
    status: upload.status,
    duration: upload.duration ?? null,
    createdAt: upload.createdAt,
    sollwickProjectStatus: upload.sollwickProjectStatus ?? null,
    abstract: upload.abstract ?? null,
    keywords: parseKeywords(upload.keywords),
    quiz: parseQuiz(upload.quiz),
    title: upload.title ?? null,
    fileSize: toFileSize(upload.fileSize),
    uploadSource: upload.uploadSource ?? null,
  }
}

/** The server's detail, checked and mapped; unknown fields are dropped. */
export const ServerSessionDetail = z
  .object({
    ...sessionTexts,
    folderId: optionalText,
    noteTakerId: optionalText,
    uploads: z.array(ServerDetailUpload),
    orders: z.array(OrderSummary),
    isShared: lenientBooleanField,
    podiumHardwareId: optionalText,
  })
  .transform((detail): SessionDetail => ({
    id: detail.id,
    userId: detail.userId,
    title: detail.title,
    createdAt: detail.createdAt,
    updatedAt: detail.updatedAt,
    originalCreatedAt: detail.originalCreatedAt,
    folderId: detail.folderId ?? null,
    noteTakerId: detail.noteTakerId ?? null,
    uploads: withoutDeleted(detail.uploads).map(toSessionUpload),
    orders: detail.orders.map((order) => ({ ...order })),
    isShared: detail.isShared,
    podiumHardwareId: detail.podiumHardwareId ?? null,
  }))

export async function getSessionDetail(sessionId: string): Promise<SessionDetail> {
  return apiData(apiPath`/self/sessions/${checkedId(sessionId, 'session')}`, ServerSessionDetail)
}
