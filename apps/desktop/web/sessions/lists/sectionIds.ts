/** "section-" and the title in lower case, each run of white space a single "-". */
export function sectionSlug(title: string): string {
  return `section-${title.toLowerCase().replace(/\s+/g, '-')}`
}
