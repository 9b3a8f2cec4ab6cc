import { z } from 'zod'
import { createLogger } from '../logger'

/**
 * Where the servers of this run are, when the one who started the page says so before any
 * module runs: the desktop host (from the launcher's environment) or a test's browser. The
 * built addresses stand for whatever is not given.
 */
export const serverAddressesGlobalName = '__TALVANE_SERVERS__'

const address = (schemes: string) =>
  z
    .string()
    .regex(new RegExp(`^(${schemes})://[^\\s/?#@]+(/[^\\s?#]*)?$`, 'i'), 'not an address of its kind')
    // The paths are added after a slash of their own.
    .transform((url) => url.replace(/\/+$/, ''))

const ServerAddresses = z
  .object({ apiBaseUrl: address('https?').optional(), collabServerUrl: address('wss?').optional() })
  .strict()

export type ServerAddresses = z.infer<typeof ServerAddresses>

export function readServerAddresses(win: object | undefined): ServerAddresses {
  const given = win === undefined ? undefined : (win as Record<string, unknown>)[serverAddressesGlobalName]
  if (given === undefined) return {}
  const parsed = ServerAddresses.safeParse(given)
  if (parsed.success) return parsed.data
  createLogger('Config').error('The server addresses given to this page are not valid; the built ones are used', {
    issues: parsed.error.issues.map((issue) => `${issue.path.join('.')}: ${issue.message}`),
  })
  return {}
}
