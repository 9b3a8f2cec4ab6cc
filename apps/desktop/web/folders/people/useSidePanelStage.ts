import { useEffect, useState } from 'react'

export type SidePanelStage = 0 | 1 | 2 | 3

export const panelWidenAfterMs = 320
export const panelContentAfterMs = 680

/**
 * Unfolds a side panel in steps while `active`: 1 at once, 2 (widened) after 320 ms and
 * 3 (content shown) after 680 ms; 0 at once when inactive. A change cancels waiting steps.
 */
export function useSidePanelStage(active: boolean): SidePanelStage {
  const [stage, setStage] = useState<SidePanelStage>(0)
  useEffect(() => {
    if (!active) {
      setStage(0)
      return
    }
    setStage(1)
    const widen = setTimeout(() => setStage(2), panelWidenAfterMs)
    const show = setTimeout(() => setStage(3), panelContentAfterMs)
    return () => {
      clearTimeout(widen)
      clearTimeout(show)
    }
  }, [active])
  return stage
}
