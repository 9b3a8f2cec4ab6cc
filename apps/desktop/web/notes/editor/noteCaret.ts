import type { DecorationAttrs } from '@tiptap/pm/view'
import { themeTokens } from '../../ui'

const themeCursor = themeTokens.color['collab-cursor']

/**
 * The colour drawn for another client: the one the collaboration server gives each user
 * present, so nobody picks another's. Only a plain hex colour is drawn (the caret library
 * turns any other into "transparent"); anything else means the theme's caret colour.
 */
function caretColour(colour: unknown): string {
  return typeof colour === 'string' && /^#[0-9a-f]{6}$/i.test(colour) ? colour : themeCursor
}

/** Another client's caret in its colour, with their name above it. */
export function renderCaret(user: Record<string, unknown>): HTMLElement {
  const colour = caretColour(user.color)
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
    style: `background-color: color-mix(in oklch, ${caretColour(user.color)} 25%, transparent)`,
  }
}
