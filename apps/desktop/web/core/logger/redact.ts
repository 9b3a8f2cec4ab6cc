// Secrets must never reach a log line, not even inside a URL or an error body.

const redactedMark = '[redacted]'

// Query parameters that carry tokens or sign-in keys.
export const secretQueryParameters = [
  'token',
  'accessToken',
  'access_token',
  'refreshToken',
  'refresh_token',
  'magic_link_key',
  'viewerToken',
] as const

const secretValues = new Set<string>()

/** Marks a value (a token the page holds) as never to be logged. */
export function addLogSecret(value: string): void {
  if (value.length < 4) return
  secretValues.add(value)
  const encoded = encodeURIComponent(value)
  if (encoded !== value) secretValues.add(encoded)
}

const secretParameterPattern = new RegExp(`([?&#](?:${secretQueryParameters.join('|')})=)[^&#\\s"']*`, 'gi')

export function redactText(text: string): string {
  let result = text.replace(secretParameterPattern, `$1${redactedMark}`)
  for (const secret of secretValues) {
    if (result.includes(secret)) result = result.split(secret).join(redactedMark)
  }
  return result
}

const maxDepth = 6

/** A copy of a log detail with every secret text replaced. */
export function redactValue(value: unknown, depth = 0): unknown {
  if (typeof value === 'string') return redactText(value)
  if (value === null || typeof value !== 'object' || depth >= maxDepth) return value
  if (value instanceof Error) return redactError(value, depth)
  if (Array.isArray(value)) return value.map((item) => redactValue(item, depth + 1))
  const prototype: unknown = Object.getPrototypeOf(value)
  if (prototype !== Object.prototype && prototype !== null) return value
  const copy: Record<string, unknown> = {}
  for (const [key, item] of Object.entries(value)) copy[key] = redactValue(item, depth + 1)
  return copy
}

// A copy of the same class whose own fields (message, stack, a response body, a cause) are redacted.
function redactError(error: Error, depth: number): Error {
  const copy = Object.create(Object.getPrototypeOf(error) as object) as Error
  const fields = error as unknown as Record<string, unknown>
  for (const key of Object.getOwnPropertyNames(error)) {
    Object.defineProperty(copy, key, {
      value: redactValue(fields[key], depth + 1),
      writable: true,
      configurable: true,
      enumerable: Object.prototype.propertyIsEnumerable.call(error, key),
    })
  }
  return copy
}
