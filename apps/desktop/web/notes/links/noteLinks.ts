/** Schemes a note's links may carry; every other scheme stays text. */
export const noteLinkSchemes: readonly string[] = ['http:', 'https:', 'mailto:']

// Browsers ignore these inside a scheme ("java\tscript:"), so they are dropped before reading it.
// eslint-disable-next-line no-control-regex
const ignoredCharacters = /[\u0000-\u0020\u007f-\u009f\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000\ufeff]/g
const schemePattern = /^([a-z][a-z0-9+.-]*):/i

/**
 * Whether a link target may become a link in a note: one with a scheme only when it is
 * one of `noteLinkSchemes`; one without (a bare host) by the editor's own check.
 */
export function isAllowedNoteLink(href: string | undefined | null, defaultValidate: (url: string) => boolean): boolean {
  if (!href) return false
  const scheme = schemePattern.exec(href.replace(ignoredCharacters, ''))
  if (scheme) return noteLinkSchemes.includes(`${scheme[1]!.toLowerCase()}:`)
  return defaultValidate(href)
}
