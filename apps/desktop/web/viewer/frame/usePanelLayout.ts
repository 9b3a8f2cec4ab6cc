import { useCallback, useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { useOnboardingTour } from '../../account'
import {
  constrainLayoutResize,
  normalizeLayout,
  removePanelFromLayout,
  type LayoutNode,
  useDraggableToolbar,
  useElementSize,
  extraSmallQuery,
  maxPanesFor,
  narrowQuery,
  useMediaQuery,
  useBarNudging,
} from '../../ui'
import { applyPaneCap, minPaneSizePx, togglePanelCapped } from '../layout/panelToggle'
import type { DockPosition } from '../layout/savedLayout'
import { useSessionLayout } from '../layout/useSessionLayout'
import { availablePanelIds, panelCatalogue, type PanelFlags, type PanelOption } from '../panels/panelCatalogue'

/**
 * The viewer's panels on the mosaic and where its bar sits: the saved layout, the panels this
 * session offers, the pane cap of narrow windows, and the floating bar's drag and nudge.
 */
export function usePanelLayout(input: PanelFlags) {
  const { t } = useTranslation()
  const { isVideo, isPdf, isPodium, notesAvailable } = input
  const sessionType = isPdf ? 'pdf' : isVideo ? 'video' : 'audio'
  const [panelWidth, panelHeight, panelRef] = useElementSize()
  const layout = useSessionLayout({
    sessionType,
    isVideo,
    isPdf,
    hasProNotes: input.proNotesAvailable,
    showNotes: notesAvailable,
    showStudyAssistant: input.assistantAvailable,
    isPodium,
  })
  const { setMosaicLayout } = layout
  const narrow = useMediaQuery(narrowQuery)
  const extraSmall = useMediaQuery(extraSmallQuery)
  const maxPanes = maxPanesFor(narrow, extraSmall)

  const availablePanels: PanelOption[] = availablePanelIds(input).map((id) => ({
    id,
    label: t(panelCatalogue[id].titleKey),
  }))
  const panelOrderKey = availablePanels.map((panel) => panel.id).join(',')

  // Narrow windows show fewer panes: the latest in the panel order close first.
  const openCount = layout.activePanelIds.length
  useEffect(() => {
    setMosaicLayout((current) => applyPaneCap(current, panelOrderKey.split(','), maxPanes))
  }, [maxPanes, openCount, panelOrderKey, setMosaicLayout])

  // While a voice reads a video session, its layout is kept aside and shown without the video.
  const readingOverVideo = isVideo && input.readingVoiceMode
  const shownLayout = useRef(layout.mosaicLayout)
  shownLayout.current = layout.mosaicLayout
  const keptAside = useRef<LayoutNode | null>(null)
  useEffect(() => {
    if (readingOverVideo) {
      const current = shownLayout.current
      if (keptAside.current !== null || current === null) return
      keptAside.current = current
      setMosaicLayout(normalizeLayout(removePanelFromLayout(current, 'video')))
    } else if (keptAside.current !== null) {
      setMosaicLayout(keptAside.current)
      keptAside.current = null
    }
  }, [readingOverVideo, setMosaicLayout])

  const onTogglePanel = useCallback(
    (id: string) => {
      if (id === 'notes' && !notesAvailable) return
      setMosaicLayout((current) =>
        togglePanelCapped(current, id, panelOrderKey.split(','), maxPanes, panelWidth, panelHeight),
      )
    },
    [maxPanes, notesAvailable, panelHeight, panelOrderKey, panelWidth, setMosaicLayout],
  )
  const onMosaicChange = useCallback(
    (next: LayoutNode | null) =>
      setMosaicLayout((previous) =>
        constrainLayoutResize(normalizeLayout(next), previous, panelWidth, panelHeight, minPaneSizePx, minPaneSizePx),
      ),
    [panelHeight, panelWidth, setMosaicLayout],
  )
  const closePanel = useCallback(
    (id: string) => setMosaicLayout((current) => togglePanelCapped(current, id, [], Infinity, 0, 0)),
    [setMosaicLayout],
  )

  const toolbar = useDraggableToolbar()
  const dock: DockPosition = narrow ? 'bottom' : layout.dockPosition
  const docked = dock !== 'floating'
  // Like every key of the viewer, the bar's are off while the tour runs.
  const { running: tourRunning } = useOnboardingTour()
  const nudging = useBarNudging(toolbar, !docked && !isPdf, !tourRunning)
  const setDock = (next: DockPosition) => {
    layout.setDockPosition(next)
    toolbar.setToolbarPos(null)
  }
  const loadSavedAndRecentre = () => {
    layout.loadSaved()
    toolbar.setToolbarPos(null)
  }

  return {
    layout,
    panelRef,
    narrow,
    extraSmall,
    availablePanels,
    onTogglePanel,
    onMosaicChange,
    closePanel,
    toolbar,
    dock,
    docked,
    nudging,
    setDock,
    loadSavedAndRecentre,
  }
}

export type PanelLayout = ReturnType<typeof usePanelLayout>
