import { z } from 'zod'

/** The four token keys, the same names in every storage. */
export const tokenKeys = ['accessToken', 'accessTokenExpiresAt', 'refreshToken', 'refreshTokenExpiresAt'] as const

export const userKey = 'user'

/** Every key the token storage owns. */
export const authKeys = [...tokenKeys, userKey] as const

/** The host's key-value file that keeps the signed-in user on the desktop. */
export const authStoreFile = 'auth.json'

/** The host's secret that keeps the desktop's tokens. */
export const tokenSecretName = 'auth-tokens'

/** The host's secret that keeps, for this run only, the user of a sign-in that is not remembered. */
export const runUserSecretName = 'auth-user'

/** Stored tokens are usable only when all four values are present and non-empty. */
export const StoredTokenValues = z.object({
  accessToken: z.string().min(1),
  accessTokenExpiresAt: z.string().min(1),
  refreshToken: z.string().min(1),
  refreshTokenExpiresAt: z.string().min(1),
})
export type StoredTokenValues = z.infer<typeof StoredTokenValues>
