import type { DecorationAttrs } from '@tiptap/pm/view'
import { themeTokens } from '../../ui'

const themeCursor = themeTokens.color['collab-cursor']

/** Caret colours that each keep white name labels readable, the same one for a name every time. */
export const caretPalette = [
  '#b03a2e',
  '#a04000',
  '#7d6608',
  '#1e8449',
  '#117864',
  '#1f618d',
  '#6c3483',
  '#9b2d6f',
] as const

/** A user's caret colour, from their name, so collaborators tell each other apart. */
export function caretColourFor(name: string): string {
  let hash = 0x811c9dc5
  for (const character of name) hash = Math.imul(hash ^ (character.codePointAt(0) ?? 0), 0x01000193)
  return caretPalette[(hash >>> 0) % caretPalette.length] ?? themeCursor
}

/**
 * The caret library draws only plain hex colours and turns any other colour into
 * "transparent"; a theme reference (what this app's clients publish) then means the
 * theme's caret colour.
 */
export function caretColour(colour: unknown): string {
  return typeof colour === 'string' && /^#[0-9a-f]{6}$/i.test(colour) ? colour : themeCursor
}

/**
 * The colour drawn for another client: from the name the collaboration server gives it (its
 * token's identity), so a user has one colour in every window and nobody picks another's.
 */
function shownColour(user: Record<string, unknown>): string {
  return typeof user.name === 'string' && user.name !== '' ? caretColourFor(user.name) : caretColour(user.color)
}

/** Another client's caret in its colour, with their name above it. */
export function renderCaret(user: Record<string, unknown>): HTMLElement {
  const colour = shownColour(user)
  const caret = document.createElement('span')
  caret.classList.add('collaboration-carets__caret')
  caret.style.borderColor = colour
  const label = document.createElement('div')
  label.classList.add('collaboration-carets__label')
  label.style.backgroundColor = colour
  label.textContent = typeof user.name === 'string' ? user.name : ''
  caret.append(label)
  return caret
}

export function renderSelection(user: Record<string, unknown>): DecorationAttrs {
  return {
    nodeName: 'span',
    class: 'collaboration-carets__selection',
    style: `background-color: color-mix(in oklch, ${shownColour(user)} 25%, transparent)`,
  }
}
