import type { DefineResult } from '../api/aiText'

/** The surfaces whose selected text the toolbar acts on (their `data-surface` values). */
export const textSurfaces = ['transcript', 'personal-notes', 'pro-notes', 'document'] as const
export type TextSurface = (typeof textSurfaces)[number]

export type SelectionKind = 'word' | 'phrase'
export type SelectionAction = 'define' | 'simplify' | 'writingTools' | 'readAloud' | 'addToNotes' | 'bookmark'

export function isTextSurface(value: string | null | undefined): value is TextSurface {
  return textSurfaces.includes(value as TextSurface)
}

export function selectionKind(text: string): SelectionKind {
  return text.trim().split(/\s+/).length === 1 ? 'word' : 'phrase'
}

/** Which actions a surface allows for a selection of one word or more. */
export function selectionActions(surface: TextSurface, kind: SelectionKind): Set<SelectionAction> {
  const actions = new Set<SelectionAction>(['simplify', 'readAloud', 'bookmark'])
  if (kind === 'word') actions.add('define')
  if (surface === 'personal-notes' || surface === 'document') actions.add('writingTools')
  if (surface !== 'personal-notes') actions.add('addToNotes')
  return actions
}

/** Text made safe to place inside HTML, as element content or a quoted attribute. */
const needsEscaping = /[&<>"']/

export function escapeHtml(text: string): string {
  // Most words hold none of the five: skip the five passes over them.
  if (!needsEscaping.test(text)) return text
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;')
}

export const paragraphHtml = (text: string) => `<p>${escapeHtml(text)}</p>`

const definitionKeys = ['1', '2', '3'] as const
export const presentDefinitions = (result: DefineResult) =>
  definitionKeys.map((key) => result.definitions?.[key]).filter((text): text is string => Boolean(text))

export function definitionHtml(result: DefineResult): string {
  const items = presentDefinitions(result).map((text) => `<li>${escapeHtml(text)}</li>`)
  return `<p><strong>${escapeHtml(result.type ?? '')}</strong></p><ol>${items.join('')}</ol>`
}

/** The definition as copied: the type, an empty line, then the definitions numbered on. */
export function definitionText(result: DefineResult): string {
  const lines = presentDefinitions(result).map((text, index) => `${index + 1}. ${text}`)
  return `${result.type ?? ''}\n\n${lines.join('\n')}`
}

export interface Placement {
  top: number
  left: number
}

/** Where the toolbar's centre goes: 44 px above the selection's centre, kept 8 px inside the container. */
export function toolbarPlacement(selection: DOMRect, container: DOMRect, toolbarWidth: number): Placement {
  const half = toolbarWidth / 2
  const left = selection.left - container.left + selection.width / 2
  const top = selection.top - container.top - 44
  const lowest = half + 8
  const highest = Math.max(lowest, container.width - half - 8)
  return { top: Math.max(8, top), left: Math.min(highest, Math.max(lowest, left)) }
}
