export const maxTitleLength = 50

/** The title after an edit: a value longer than the limit as a whole leaves it unchanged. */
export function acceptTitle(current: string, next: string): string {
  return next.length > maxTitleLength ? current : next
}
