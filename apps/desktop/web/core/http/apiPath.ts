/**
 * Builds an API path from a template, encoding every interpolated value as one path segment:
 * apiPath`/self/uploads/${uploadId}/bookmarks`.
 */
export function apiPath(strings: TemplateStringsArray, ...segments: (string | number)[]): string {
  let path = strings[0] ?? ''
  segments.forEach((segment, index) => {
    path += encodePathSegment(segment) + (strings[index + 1] ?? '')
  })
  return path
}

export function encodePathSegment(segment: string | number): string {
  const text = String(segment)
  // An empty or dot segment would reach another endpoint once the URL is resolved.
  if (text === '' || text === '.' || text === '..') throw new Error(`Invalid path segment: "${text}"`)
  return encodeURIComponent(text)
}
