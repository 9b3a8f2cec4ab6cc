import { useCallback, useEffect, useRef, useState } from 'react'
import type { LayoutNode } from '../../ui'
import { useElementSize, extraSmallQuery, maxPanesFor, narrowQuery, useMediaQuery } from '../../ui'
import {
  acceptLayoutChange,
  capRecordingLayout,
  initialRecordingLayout,
  openRecordingPanels,
  togglePanelInLayout,
} from './layoutRules'
import type { PanelAvailability, RecordingPanelId } from './recordingPanels'
import { readRecordingLayout, writeRecordingLayout } from './storedLayout'

export interface RecordingLayout {
  layout: LayoutNode | null
  openPanels: ReadonlySet<RecordingPanelId>
  togglePanel: (panel: RecordingPanelId) => void
  closePanel: (panel: RecordingPanelId) => void
  /** For the tiles' change handler: drags and resizes. */
  changeLayout: (proposed: LayoutNode | null) => void
  /** Goes on the panel area, whose size the rules weigh. */
  areaRef: (element: HTMLElement | null) => void
}

/** The recording view's tiled panels: read once at mount, written on every change. */
export function useRecordingLayout(available: PanelAvailability): RecordingLayout {
  const [layout, setLayout] = useState(() => initialRecordingLayout(readRecordingLayout(), available))
  const layoutRef = useRef(layout)
  const [width, height, areaRef] = useElementSize()
  const paneCap = maxPanesFor(useMediaQuery(narrowQuery), useMediaQuery(extraSmallQuery))

  const apply = useCallback((next: LayoutNode | null) => {
    if (next === layoutRef.current) return
    layoutRef.current = next
    setLayout(next)
    writeRecordingLayout(next)
  }, [])

  // At mount and whenever the window crosses a cap; widening again brings nothing back.
  useEffect(() => apply(capRecordingLayout(layoutRef.current, paneCap)), [apply, paneCap])

  const togglePanel = useCallback(
    (panel: RecordingPanelId) =>
      apply(togglePanelInLayout(layoutRef.current, panel, available, { paneCap, width, height })),
    [apply, available, paneCap, width, height],
  )
  const closePanel = useCallback(
    (panel: RecordingPanelId) => {
      if (openRecordingPanels(layoutRef.current).includes(panel)) {
        apply(togglePanelInLayout(layoutRef.current, panel, available, { paneCap, width, height }))
      }
    },
    [apply, available, paneCap, width, height],
  )
  const changeLayout = useCallback(
    (proposed: LayoutNode | null) => apply(acceptLayoutChange(proposed, layoutRef.current, width, height)),
    [apply, width, height],
  )

  return { layout, openPanels: new Set(openRecordingPanels(layout)), togglePanel, closePanel, changeLayout, areaRef }
}
