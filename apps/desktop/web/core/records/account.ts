import { z } from 'zod'
import { dateTime } from './fieldTypes'

export const AuthTokens = z.object({
  accessToken: z.string(),
  accessTokenExpiresAt: dateTime,
  refreshToken: z.string(),
  refreshTokenExpiresAt: dateTime,
  tokenType: z.literal('bearer'),
})
export type AuthTokens = z.infer<typeof AuthTokens>

/** The four token fields as the token storage keeps them (no token type). */
export const StoredAuthTokens = AuthTokens.omit({ tokenType: true })
export type StoredAuthTokens = z.infer<typeof StoredAuthTokens>

export const UserName = z.object({
  firstName: z.string().nullable(),
  lastName: z.string().nullable(),
  fullName: z.string(),
})
export type UserName = z.infer<typeof UserName>

export const Organisation = z.object({
  id: z.string(),
  email: z.string(),
  name: z.string(),
  created_date: z.string(),
  address: z.string().nullable(),
  state: z.string().nullable(),
  city: z.string().nullable(),
  postcode: z.string().nullable(),
  country: z.string(),
  active: z.number(),
  department: z.string().nullable(),
  team_id: z.string().nullable(),
  timezone: z.string(),
})
export type Organisation = z.infer<typeof Organisation>

export const SummaryNotesService = z.object({
  enabled: z.number(),
  turnaround_time: z.number(),
  enabled_specific: z.number(),
  permission_anytime: z.number(),
  periods: z.array(z.unknown()),
})
export type SummaryNotesService = z.infer<typeof SummaryNotesService>

export const OrganisationServices = z.object({
  summary_notes: SummaryNotesService.optional(),
})
export type OrganisationServices = z.infer<typeof OrganisationServices>

export const OrganisationAdmin = z.object({
  userId: z.string(),
  user_type: z.string(),
  organization: Organisation,
  services: OrganisationServices,
})
export type OrganisationAdmin = z.infer<typeof OrganisationAdmin>

export const UserMeta = z.object({
  fenwyre: z.object({ createdAt: z.string(), updatedAt: z.string(), isDeleted: z.boolean() }),
  orrisfieldAccount: z.object({
    createdAt: z.string(),
    updatedAt: z.string(),
    deletedAt: z.string().nullable(),
  }),
  qv: z.object({ createdAt: z.string(), updatedAt: z.string() }),
  orrisfieldAdmin: OrganisationAdmin.nullable(),
})
export type UserMeta = z.infer<typeof UserMeta>

export const User = z.object({
  id: z.string(),
  email: z.string(),
  name: UserName,
  role: z.string(),
  meta: UserMeta,
  deleted: z.boolean(),
  location: z.string(),
})
export type User = z.infer<typeof User>

export const LoginResponse = AuthTokens.extend({ self: User })
export type LoginResponse = z.infer<typeof LoginResponse>

export const SignUpResponse = User.extend({ auth: AuthTokens })
export type SignUpResponse = z.infer<typeof SignUpResponse>
