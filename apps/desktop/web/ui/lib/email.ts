const emailPattern = /^[^\s@]+@[^\s@]+\.[^\s@]+$/

export function normalizeEmail(value: string): string {
  return value.replace(/\s+/g, '').toLowerCase()
}

export function isValidEmail(value: string): boolean {
  return emailPattern.test(value)
}
