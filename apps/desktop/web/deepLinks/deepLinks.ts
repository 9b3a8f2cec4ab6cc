export const deepLinkScheme = 'talvane'

export type DeepLinkTarget =
  { type: 'session'; sessionId: string } | { type: 'magic-link'; token: string } | { type: 'unknown'; url: string }

export function buildSessionDeepLink(localId: string): string {
  return `${deepLinkScheme}://session/${localId}`
}

/** What a link asks for; anything malformed or foreign is "unknown". */
export function parseDeepLink(link: string): DeepLinkTarget {
  const unknown: DeepLinkTarget = { type: 'unknown', url: link }
  let url: URL
  try {
    url = new URL(link)
  } catch {
    return unknown
  }
  if (url.protocol !== `${deepLinkScheme}:`) return unknown
  const pieces = url.pathname.split('/').filter((piece) => piece !== '')
  if (url.hostname === 'session') {
    const [sessionId] = pieces
    if (sessionId === undefined) return unknown
    return { type: 'session', sessionId: safeDecode(sessionId) }
  }
  if (url.hostname === 'auth') {
    const token = url.searchParams.get('token')
    if (pieces[0] === 'magic' && token) return { type: 'magic-link', token }
    return unknown
  }
  return unknown
}

function safeDecode(piece: string): string {
  try {
    return decodeURIComponent(piece)
  } catch {
    return piece
  }
}

/** A link as it may appear in a log: the secret of a sign-in link never does. */
export function describeDeepLink(link: string): string {
  return link.replace(/([?&#]token=)[^&#]*/gi, '$1[redacted]')
}
