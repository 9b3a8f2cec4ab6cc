import { getApiBaseUrl } from '../../core/http'

/** Embedded pictures a note may hold. */
export const noteImageTypes: readonly string[] = ['image/png', 'image/jpeg', 'image/webp', 'image/gif']

const embeddedImage = /^data:(image\/(?:png|jpeg|webp|gif));base64,[a-z0-9+/=\s]*$/i

// `URL.origin` is "null" for app://; scheme and host name a place just as well.
function placeOf(url: URL): string {
  return `${url.protocol}//${url.host}`
}

function ownPlaces(): string[] {
  const places: string[] = []
  if (typeof location !== 'undefined') places.push(placeOf(new URL(location.href)))
  const api = getApiBaseUrl()
  if (api !== '') {
    try {
      places.push(placeOf(new URL(api)))
    } catch {
      // No usable API address: only the page's own place counts.
    }
  }
  return places
}

/** Images enter a note only as PNG, JPEG, WebP or GIF data, or from this app's own servers. */
export function isAllowedImageSource(src: unknown): src is string {
  if (typeof src !== 'string' || src === '') return false
  if (src.startsWith('data:')) return embeddedImage.test(src)
  try {
    return ownPlaces().includes(placeOf(new URL(src)))
  } catch {
    return false
  }
}
