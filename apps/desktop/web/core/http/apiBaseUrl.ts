let apiBaseUrl = ''

export function setApiBaseUrl(url: string): void {
  apiBaseUrl = url
}

export function getApiBaseUrl(): string {
  return apiBaseUrl
}

/** The request URL: the base URL, then the path, which must begin with a slash. */
export function apiUrl(path: string): string {
  // Without the slash the path could run on into the base URL's host and take the token there.
  if (!path.startsWith('/')) throw new Error(`API path must begin with "/": ${path}`)
  return apiBaseUrl + path
}
