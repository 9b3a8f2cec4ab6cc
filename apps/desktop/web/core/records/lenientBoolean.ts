import { z } from 'zod'

// Server flags arrive as booleans, numbers or a few texts; anything else is a broken answer.
const flagValue = z.union([z.boolean(), z.number(), z.enum(['1', 'true', '0', 'false', ''])])

function flagToBoolean(value: z.infer<typeof flagValue>): boolean {
  if (typeof value === 'boolean') return value
  if (typeof value === 'number') return value !== 0
  return value === '1' || value === 'true'
}

/** A server flag read leniently: numbers are true unless 0, "1" and "true" are true. */
export const lenientBoolean = flagValue.transform(flagToBoolean)

/** The same, with null or a missing key read as false. */
export const lenientBooleanField = flagValue
  .nullish()
  .transform((value) => (value == null ? false : flagToBoolean(value)))

/** The same, where null or a missing key stays as it is. */
export const optionalLenientBooleanField = flagValue
  .nullish()
  .transform((value) => (value == null ? value : flagToBoolean(value)))
