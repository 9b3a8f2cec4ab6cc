// The tree of tiled panels shared by the recording view and the session viewer. Every
// function returns a new tree or its input unchanged; none modifies its input.

export type SplitDirection = 'row' | 'column'

/** A panel by its id. */
export type LayoutPanel = string

export interface LayoutTabs {
  tabs: string[]
  activeTabIndex?: number
  [field: string]: unknown
}

export interface LayoutNarySplit {
  direction: SplitDirection
  children: LayoutNode[]
  splitPercentages?: number[]
  [field: string]: unknown
}

export interface LayoutBinarySplit {
  direction: SplitDirection
  first: LayoutNode
  second?: LayoutNode | null
  splitPercentage?: number
  [field: string]: unknown
}

export type LayoutNode = LayoutPanel | LayoutTabs | LayoutNarySplit | LayoutBinarySplit

/** Shares under this (or over 100 minus it) are tidied back to even. */
export const minSplitPercentage = 5

/** The share a newly added panel leaves to the existing layout. */
const keptShareOnAdd = 70

export function isLayoutPanel(node: LayoutNode | null | undefined): node is LayoutPanel {
  return typeof node === 'string'
}

export function isLayoutTabs(node: LayoutNode | null | undefined): node is LayoutTabs {
  return typeof node === 'object' && node !== null && Array.isArray((node as LayoutTabs).tabs)
}

export function isNarySplit(node: LayoutNode | null | undefined): node is LayoutNarySplit {
  return (
    typeof node === 'object' &&
    node !== null &&
    !isLayoutTabs(node) &&
    Array.isArray((node as LayoutNarySplit).children)
  )
}

export function isBinarySplit(node: LayoutNode | null | undefined): node is LayoutBinarySplit {
  return (
    typeof node === 'object' &&
    node !== null &&
    !isLayoutTabs(node) &&
    !isNarySplit(node) &&
    (node as LayoutBinarySplit).first !== undefined
  )
}

const equalShares = (count: number): number[] => Array.from({ length: count }, () => 100 / count)

function withShares(node: LayoutNarySplit, children: LayoutNode[], shares: number[] | undefined): LayoutNarySplit {
  const { splitPercentages: _old, ...rest } = node
  return shares === undefined ? { ...rest, children } : { ...rest, children, splitPercentages: shares }
}

export function removePanelFromLayout(layout: LayoutNode | null, panelId: string): LayoutNode | null {
  if (layout === null || layout === undefined) return null
  if (isLayoutPanel(layout)) return layout === panelId ? null : layout
  if (isLayoutTabs(layout)) {
    const tabs = layout.tabs.filter((tab) => tab !== panelId)
    if (tabs.length === 0) return null
    if (tabs.length === 1) return tabs[0] ?? null
    return { ...layout, tabs, activeTabIndex: Math.min(layout.activeTabIndex ?? 0, tabs.length - 1) }
  }
  if (isNarySplit(layout)) {
    const kept: { child: LayoutNode; index: number }[] = []
    layout.children.forEach((child, index) => {
      const next = removePanelFromLayout(child, panelId)
      if (next !== null) kept.push({ child: next, index })
    })
    if (kept.length === 0) return null
    if (kept.length === 1) return kept[0]?.child ?? null
    const old = layout.splitPercentages
    const everyKeptHadShare = Array.isArray(old) && kept.every(({ index }) => old[index] !== undefined)
    return withShares(
      layout,
      kept.map(({ child }) => child),
      everyKeptHadShare ? equalShares(kept.length) : undefined,
    )
  }
  if (isBinarySplit(layout)) {
    const first = removePanelFromLayout(layout.first, panelId)
    const second = removePanelFromLayout(layout.second ?? null, panelId)
    if (first === null) return second
    if (second === null) return first
    return { ...layout, first, second }
  }
  return layout
}

export function normalizeLayout(layout: LayoutNode | null): LayoutNode | null {
  if (layout === null || layout === undefined) return null
  if (isLayoutPanel(layout)) return layout
  if (isLayoutTabs(layout)) {
    if (layout.tabs.length === 0) return null
    if (layout.tabs.length === 1) return layout.tabs[0] ?? null
    return layout
  }
  if (isNarySplit(layout)) {
    const children = layout.children
      .map((child) => normalizeLayout(child))
      .filter((child): child is LayoutNode => child !== null)
    if (children.length === 0) return null
    if (children.length === 1) return children[0] ?? null
    const shares = layout.splitPercentages
    const tooSmall =
      Array.isArray(shares) && shares.length === children.length && shares.some((share) => share < minSplitPercentage)
    return tooSmall ? withShares(layout, children, equalShares(children.length)) : { ...layout, children }
  }
  if (isBinarySplit(layout)) {
    const first = normalizeLayout(layout.first)
    const second = normalizeLayout(layout.second ?? null)
    if (first === null) return second
    if (second === null) return first
    const share = layout.splitPercentage
    const outOfBounds = share !== undefined && (share < minSplitPercentage || share > 100 - minSplitPercentage)
    return outOfBounds ? { ...layout, first, second, splitPercentage: 50 } : { ...layout, first, second }
  }
  return layout
}

// The smallest extent of any pane along one axis: splits in `axis` divide it, others pass it whole.
function minPaneExtent(layout: LayoutNode | null, size: number, axis: SplitDirection): number {
  if (layout === null || layout === undefined || size <= 0 || isLayoutPanel(layout) || isLayoutTabs(layout)) return size
  if (isNarySplit(layout) && layout.children.length > 0) {
    const shares = layout.splitPercentages ?? equalShares(layout.children.length)
    const divides = layout.direction === axis
    return Math.min(
      ...layout.children.map((child, i) =>
        minPaneExtent(child, divides ? (size * (shares[i] ?? 0)) / 100 : size, axis),
      ),
    )
  }
  if (isBinarySplit(layout)) {
    const share = layout.splitPercentage ?? 50
    const divides = layout.direction === axis
    const firstSize = divides ? (size * share) / 100 : size
    const secondSize = divides ? (size * (100 - share)) / 100 : size
    return Math.min(
      minPaneExtent(layout.first, firstSize, axis),
      minPaneExtent(layout.second ?? null, secondSize, axis),
    )
  }
  return size
}

export function minPaneWidth(layout: LayoutNode | null, width: number): number {
  return minPaneExtent(layout, width, 'row')
}

export function minPaneHeight(layout: LayoutNode | null, height: number): number {
  return minPaneExtent(layout, height, 'column')
}

/** True when the two differ at most in shares and active tabs. */
export function sameLayoutShape(a: LayoutNode | null | undefined, b: LayoutNode | null | undefined): boolean {
  if (a === b) return true
  if (a === null || a === undefined || b === null || b === undefined) return false
  if (isLayoutPanel(a) || isLayoutPanel(b)) return false
  if (isLayoutTabs(a) || isLayoutTabs(b)) {
    return (
      isLayoutTabs(a) &&
      isLayoutTabs(b) &&
      a.tabs.length === b.tabs.length &&
      a.tabs.every((tab, i) => tab === b.tabs[i])
    )
  }
  if (isNarySplit(a) || isNarySplit(b)) {
    return (
      isNarySplit(a) &&
      isNarySplit(b) &&
      a.direction === b.direction &&
      a.children.length === b.children.length &&
      a.children.every((child, i) => sameLayoutShape(child, b.children[i]))
    )
  }
  const first = (node: LayoutNode) => (node as Partial<LayoutBinarySplit>).first
  const second = (node: LayoutNode) => (node as Partial<LayoutBinarySplit>).second ?? null
  const direction = (node: LayoutNode) => (node as Partial<LayoutBinarySplit>).direction
  if ((first(a) !== undefined || first(b) !== undefined) && direction(a) === direction(b)) {
    return sameLayoutShape(first(a) ?? null, first(b) ?? null) && sameLayoutShape(second(a), second(b))
  }
  return false
}

/**
 * The proposed layout, or the current one when the resize would make the narrowest or
 * shortest pane smaller than the minimum and smaller than it already was. Structural
 * edits are never refused; a size of 0 (not measured yet) turns its test off.
 */
export function constrainLayoutResize(
  next: LayoutNode | null,
  previous: LayoutNode | null,
  width: number,
  height: number,
  minWidth: number,
  minHeight: number,
): LayoutNode | null {
  if (next === null) return next
  if (previous !== null && !sameLayoutShape(next, previous)) return next
  if (width > 0) {
    const narrowest = minPaneWidth(next, width)
    const before = previous === null ? Infinity : minPaneWidth(previous, width)
    if (narrowest < minWidth && narrowest < before) return previous
  }
  if (height > 0) {
    const shortest = minPaneHeight(next, height)
    const before = previous === null ? Infinity : minPaneHeight(previous, height)
    if (shortest < minHeight && shortest < before) return previous
  }
  return next
}

/** The panel to the right of the whole layout, or below it when a row would be too narrow. */
export function addPanelToLayout(
  layout: LayoutNode,
  panelId: string,
  width: number,
  height: number,
  minWidth: number,
  minHeight: number,
): LayoutBinarySplit {
  const row: LayoutBinarySplit = { direction: 'row', first: layout, second: panelId, splitPercentage: keptShareOnAdd }
  if (!(width > 0 && minPaneWidth(row, width) < minWidth)) return row
  const column: LayoutBinarySplit = {
    direction: 'column',
    first: layout,
    second: panelId,
    splitPercentage: keptShareOnAdd,
  }
  if (height > 0 && minPaneHeight(column, height) < minHeight) return row
  return column
}

export function collectLayoutPanelIds(layout: LayoutNode | null): Set<string> {
  const ids = new Set<string>()
  const visit = (node: LayoutNode | null | undefined) => {
    if (node === null || node === undefined) return
    if (isLayoutPanel(node)) ids.add(node)
    else if (isLayoutTabs(node)) node.tabs.forEach((tab) => ids.add(tab))
    else if (isNarySplit(node)) node.children.forEach(visit)
    else if (isBinarySplit(node)) {
      visit(node.first)
      visit(node.second)
    }
  }
  visit(layout)
  return ids
}
