import { z } from 'zod'
import { createLogger } from '../../core/logger'
import type { LayoutNode } from '../../ui'

const log = createLogger('RecordingView')

export const recordingLayoutKey = 'qv-recording-layout'

const PanelId = z.enum(['captions', 'notes', 'slides'])
const Direction = z.enum(['row', 'column'])
const Share = z.number().min(0).max(100)

// Both tree forms the tiles speak: the binary one we build and the n-ary one they hand back.
const LayoutNodeSchema: z.ZodType<LayoutNode> = z.lazy(() =>
  z.union([
    PanelId,
    z.strictObject({
      direction: Direction,
      first: LayoutNodeSchema,
      second: LayoutNodeSchema,
      splitPercentage: Share.optional(),
    }),
    z.strictObject({
      type: z.literal('split').optional(),
      direction: Direction,
      children: z.array(LayoutNodeSchema).min(1),
      splitPercentages: z.array(Share).optional(),
    }),
    z.strictObject({
      type: z.literal('tabs').optional(),
      tabs: z.array(PanelId).min(1),
      activeTabIndex: z.number().int().min(0).optional(),
    }),
  ]),
)

function panelsOf(node: LayoutNode): string[] {
  if (typeof node === 'string') return [node]
  if ('tabs' in node && Array.isArray(node.tabs)) return node.tabs
  if ('children' in node && Array.isArray(node.children)) return (node.children as LayoutNode[]).flatMap(panelsOf)
  const split = node as { first: LayoutNode; second: LayoutNode }
  return [...panelsOf(split.first), ...panelsOf(split.second)]
}

/** A layout as stored, or null for the JSON null (every panel closed); throws when it is not one. */
export function parseRecordingLayout(text: string): LayoutNode | null {
  const parsed: unknown = JSON.parse(text)
  if (parsed === null) return null
  const layout = LayoutNodeSchema.parse(parsed)
  const panels = panelsOf(layout)
  if (new Set(panels).size !== panels.length) throw new Error('A panel appears twice in the layout')
  return layout
}

/** The stored layout; undefined when nothing usable is stored (the caller takes the default). */
export function readRecordingLayout(): LayoutNode | null | undefined {
  try {
    const text = localStorage.getItem(recordingLayoutKey)
    if (text === null) return undefined
    return parseRecordingLayout(text)
  } catch (error) {
    log.warn('Failed to read saved recording layout', error)
    return undefined
  }
}

export function writeRecordingLayout(layout: LayoutNode | null): void {
  try {
    localStorage.setItem(recordingLayoutKey, JSON.stringify(layout))
  } catch (error) {
    log.warn('Failed to save recording layout', error)
  }
}
