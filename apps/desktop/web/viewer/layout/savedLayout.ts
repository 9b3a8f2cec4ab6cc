import { z } from 'zod'
import { createLogger } from '../../core/logger'
import {
  collectLayoutPanelIds,
  isBinarySplit,
  isLayoutTabs,
  isNarySplit,
  normalizeLayout,
  removePanelFromLayout,
  type LayoutNode,
  defaultSessionLayouts,
  type SessionLayoutType,
} from '../../ui'

const log = createLogger('useSessionLayout')

export const viewerPanelIds = [
  'video',
  'document',
  'transcript',
  'notes',
  'proNotes',
  'aiNotes',
  'bookmarks',
  'assistant',
  'quiz',
] as const
export type ViewerPanelId = (typeof viewerPanelIds)[number]

export const layoutStorageKey = (type: SessionLayoutType) => `qv-session-viewer-layout-${type}`
export const untypedLayoutStorageKey = 'qv-session-viewer-layout'
export const obsoletePanelIds = ['details'] as const

export type DockPosition = 'floating' | 'top' | 'bottom'
export type CaptionFontSize = 'small' | 'medium' | 'large' | 'xl'
export type CaptionPosition = 'bottom' | 'top'

export interface LayoutSettings {
  dock: DockPosition
  showWaveform: boolean
  abstractOpen: boolean
  captionFontSize: CaptionFontSize
  captionPosition: CaptionPosition
  captionOverlayOverride: boolean | null
}

export interface SavedSessionLayout extends LayoutSettings {
  layout: LayoutNode
}

export const defaultLayoutSettings: LayoutSettings = {
  dock: 'floating',
  showWaveform: false,
  abstractOpen: false,
  captionFontSize: 'medium',
  captionPosition: 'bottom',
  captionOverlayOverride: null,
}

// A tree of panel ids: a name, tabs, or a split of two or more children.
const LayoutTree: z.ZodType<LayoutNode> = z.lazy(() =>
  z.union([
    z.string().min(1),
    z.looseObject({ tabs: z.array(z.string().min(1)).min(1), activeTabIndex: z.number().int().min(0).optional() }),
    z.looseObject({
      direction: z.enum(['row', 'column']),
      children: z.array(LayoutTree).min(1),
      splitPercentages: z.array(z.number().min(0).max(100)).optional(),
    }),
    z.looseObject({
      direction: z.enum(['row', 'column']),
      first: LayoutTree,
      second: LayoutTree.nullish(),
      splitPercentage: z.number().min(0).max(100).optional(),
    }),
  ]),
)

// Each setting on its own: a bad or missing one takes its default and spoils nothing else.
const settingsShape = {
  dock: z.enum(['floating', 'top', 'bottom']),
  showWaveform: z.boolean(),
  abstractOpen: z.boolean(),
  captionFontSize: z.enum(['small', 'medium', 'large', 'xl']),
  captionPosition: z.enum(['bottom', 'top']),
  captionOverlayOverride: z.boolean().nullable(),
} as const

function settingsFrom(stored: Record<string, unknown>): LayoutSettings {
  const settings = { ...defaultLayoutSettings } as Record<string, unknown>
  for (const [name, schema] of Object.entries(settingsShape)) {
    const value = stored[name]
    if (value === undefined || value === null) continue
    const checked = schema.safeParse(value)
    if (checked.success) settings[name] = checked.data
    else log.warn(`Ignored the saved layout's ${name}: ${JSON.stringify(value)}`)
  }
  return settings as unknown as LayoutSettings
}

/** The stored panel tree without retired panels; the fallback when nothing is left. */
export function sanitizeSavedLayout(layout: LayoutNode, fallback: LayoutNode): LayoutNode {
  let cleaned: LayoutNode | null = layout
  for (const id of obsoletePanelIds) cleaned = normalizeLayout(removePanelFromLayout(cleaned, id))
  return cleaned ?? fallback
}

export interface SessionAvailability {
  isVideo: boolean
  isPdf: boolean
  hasProNotes: boolean
  showNotes: boolean
  showStudyAssistant: boolean
  isPodium: boolean
}

/** Takes out every panel this session cannot show; ids no panel has go too. */
export function stripUnavailablePanels(layout: LayoutNode | null, available: SessionAvailability): LayoutNode | null {
  const unavailable: string[] = []
  if (!available.isVideo) unavailable.push('video')
  if (!available.isPdf) unavailable.push('document')
  if (available.isPdf) unavailable.push('transcript', 'bookmarks')
  if (!available.hasProNotes) unavailable.push('proNotes')
  if (!available.showNotes) unavailable.push('notes')
  if (!available.showStudyAssistant) unavailable.push('assistant')
  if (!available.isPodium) unavailable.push('aiNotes')
  for (const id of collectLayoutPanelIds(layout)) {
    if (!(viewerPanelIds as readonly string[]).includes(id)) unavailable.push(id)
  }
  let stripped = layout
  for (const id of unavailable) stripped = removePanelFromLayout(stripped, id)
  return normalizeLayout(stripped)
}

/** The type's default, beside the AI notes for a podium session. */
export function defaultLayoutFor(type: SessionLayoutType, isPodium: boolean): LayoutNode {
  const base = defaultSessionLayouts[type] as LayoutNode
  return isPodium ? { direction: 'row', first: base, second: 'aiNotes', splitPercentage: 66 } : base
}

function panelCount(node: LayoutNode | null | undefined): number {
  if (node === null || node === undefined) return 0
  if (typeof node === 'string') return 1
  if (isLayoutTabs(node)) return node.tabs.length
  if (isNarySplit(node)) return node.children.reduce((sum, child) => sum + panelCount(child), 0)
  if (isBinarySplit(node)) return panelCount(node.first) + panelCount(node.second)
  return 0
}

export interface ReadLayout extends LayoutSettings {
  layout: LayoutNode
  saved: boolean
}

/**
 * The layout saved for the session type (or under the old untyped key), checked: text that is
 * not JSON or not a panel tree gives the default with nothing counted as saved.
 */
export function readSavedLayout(
  type: SessionLayoutType,
  isPodium: boolean,
  storage: Storage = localStorage,
): ReadLayout {
  const fallback = defaultLayoutFor(type, isPodium)
  const nothing: ReadLayout = { layout: fallback, ...defaultLayoutSettings, saved: false }
  let text: string | null
  try {
    text = storage.getItem(layoutStorageKey(type)) ?? storage.getItem(untypedLayoutStorageKey)
  } catch (error) {
    log.warn('localStorage unavailable when loading saved layout config', error)
    return nothing
  }
  if (text === null) return nothing
  let stored: unknown
  try {
    stored = JSON.parse(text)
  } catch (error) {
    log.warn('localStorage unavailable when loading saved layout config', error)
    return nothing
  }
  const isSaved = typeof stored === 'object' && stored !== null && !Array.isArray(stored) && 'layout' in stored
  const tree = LayoutTree.safeParse(isSaved ? (stored as { layout: unknown }).layout : stored)
  if (!tree.success) {
    log.warn('The saved layout is not a panel layout; using the default', tree.error.issues)
    return nothing
  }
  if (panelCount(tree.data) !== collectLayoutPanelIds(tree.data).size) {
    log.warn('The saved layout shows a panel twice; using the default')
    return nothing
  }
  const settings = isSaved ? settingsFrom(stored as Record<string, unknown>) : defaultLayoutSettings
  return { layout: sanitizeSavedLayout(tree.data, fallback), ...settings, saved: true }
}

/** Writes the layout with its settings; false when storage refused it. */
export function writeSavedLayout(
  type: SessionLayoutType,
  saved: SavedSessionLayout,
  storage: Storage = localStorage,
): boolean {
  try {
    storage.setItem(layoutStorageKey(type), JSON.stringify(saved))
    return true
  } catch (error) {
    log.warn('localStorage write failed when saving layout', error)
    return false
  }
}
