import { z } from 'zod'
import { dateTime } from './fieldTypes'

export const Student = z.object({
  userId: z.string(),
  firstName: z.string(),
  lastName: z.string(),
  email: z.string(),
})
export type Student = z.infer<typeof Student>

export const StudentPage = z.object({
  students: z.array(Student),
  nextCursor: z.string().nullable(),
})
export type StudentPage = z.infer<typeof StudentPage>

export const FolderGrantRequest = z.object({
  grants: z.array(z.object({ userId: z.string() })),
})
export type FolderGrantRequest = z.infer<typeof FolderGrantRequest>

const folderGrantResults = [
  'granted',
  'regranted',
  'already_shared',
  'not_found',
  'org_mismatch',
  'not_eligible',
  'error',
  'unknown',
] as const

// A result the client does not know (or none at all) reads as "unknown" instead of failing.
export const FolderGrantResult = z.enum(folderGrantResults).catch('unknown')
export type FolderGrantResult = z.infer<typeof FolderGrantResult>

export const FolderGrantResponse = z.object({
  results: z.array(z.object({ userId: z.string(), result: FolderGrantResult })),
})
export type FolderGrantResponse = z.infer<typeof FolderGrantResponse>

export function isGrantSuccess(result: FolderGrantResult): boolean {
  return result === 'granted' || result === 'regranted' || result === 'already_shared'
}

export const FolderAccessGrant = z.object({
  userId: z.string(),
  firstName: z.string(),
  lastName: z.string(),
  email: z.string(),
  createdAt: dateTime,
  role: z.enum(['viewer', 'author']),
})
export type FolderAccessGrant = z.infer<typeof FolderAccessGrant>

export const FolderAccessList = z.object({
  grants: z.array(FolderAccessGrant),
})
export type FolderAccessList = z.infer<typeof FolderAccessList>

export const maxStudentsPerInvite = 15

export const StudentInviteRequest = z.object({
  students: z
    .array(z.object({ email: z.string().min(1), firstName: z.string().min(1), lastName: z.string().min(1) }))
    .min(1)
    .max(maxStudentsPerInvite),
})
export type StudentInviteRequest = z.infer<typeof StudentInviteRequest>

export const StudentInviteStatus = z.enum(['invited', 'already_in_org', 'error', 'unknown'])
export type StudentInviteStatus = z.infer<typeof StudentInviteStatus>

const knownInviteStatuses: readonly unknown[] = ['invited', 'already_in_org', 'error']

function withUnknownStatus(entry: unknown): unknown {
  if (typeof entry !== 'object' || entry === null || !('status' in entry)) return entry
  return knownInviteStatuses.includes(entry.status) ? entry : { ...entry, status: 'unknown' }
}

const StudentInviteEntry = z.preprocess(
  withUnknownStatus,
  z.discriminatedUnion('status', [
    z.object({ email: z.string(), status: z.literal('invited'), student: Student }),
    z.object({ email: z.string(), status: z.literal('already_in_org') }),
    z.object({ email: z.string(), status: z.literal('error'), message: z.string().optional() }),
    z.object({ email: z.string(), status: z.literal('unknown') }),
  ]),
)

export const StudentInviteResponse = z.object({
  results: z.array(StudentInviteEntry),
})
export type StudentInviteResponse = z.infer<typeof StudentInviteResponse>
