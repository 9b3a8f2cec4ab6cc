const uuidPattern = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i

/** Hex digits grouped 8-4-4-4-12; version and variant digits are not checked. */
export function isUuid(text: string): boolean {
  return uuidPattern.test(text)
}
