import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import { collectLayoutPanelIds, type LayoutNode } from '../../ui'
import type { SessionLayoutType } from '../../ui'
import {
  defaultLayoutFor,
  readSavedLayout,
  stripUnavailablePanels,
  writeSavedLayout,
  type CaptionFontSize,
  type CaptionPosition,
  type DockPosition,
  type LayoutSettings,
  type SessionAvailability,
} from './savedLayout'

export interface SessionLayoutInput extends SessionAvailability {
  sessionType: SessionLayoutType
}

/** The viewer's panel layout and display settings, started from the layout saved for the session type. */
export function useSessionLayout(input: SessionLayoutInput) {
  const { t } = useTranslation()
  const { sessionType, isVideo, isPdf, hasProNotes, showNotes, showStudyAssistant, isPodium } = input
  const availability = useMemo<SessionAvailability>(
    () => ({ isVideo, isPdf, hasProNotes, showNotes, showStudyAssistant, isPodium }),
    [isVideo, isPdf, hasProNotes, showNotes, showStudyAssistant, isPodium],
  )
  const availabilityRef = useRef(availability)
  availabilityRef.current = availability

  const [initial] = useState(() => readSavedLayout(sessionType, isPodium))
  const [mosaicLayout, setMosaicLayout] = useState<LayoutNode | null>(() =>
    stripUnavailablePanels(initial.layout, availability),
  )
  const [settings, setSettings] = useState<LayoutSettings>(initial)
  const [hasSavedLayout, setHasSavedLayout] = useState(initial.saved)

  const take = useCallback((read: ReturnType<typeof readSavedLayout>) => {
    setMosaicLayout(stripUnavailablePanels(read.layout, availabilityRef.current))
    const { layout: _layout, saved: _saved, ...rest } = read
    setSettings(rest)
  }, [])

  const typeRef = useRef(sessionType)
  useEffect(() => {
    if (typeRef.current === sessionType) return
    typeRef.current = sessionType
    const read = readSavedLayout(sessionType, availabilityRef.current.isPodium)
    take(read)
    setHasSavedLayout(read.saved)
  }, [sessionType, take])

  // The first time the session turns out to be a video or a podium session, its own default applies.
  const seen = useRef({ video: isVideo, podium: isPodium })
  useEffect(() => {
    const firstVideo = isVideo && !seen.current.video
    const firstPodium = isPodium && !seen.current.podium
    seen.current = { video: seen.current.video || isVideo, podium: seen.current.podium || isPodium }
    if ((firstVideo || firstPodium) && !readSavedLayout(sessionType, isPodium).saved) {
      setMosaicLayout(stripUnavailablePanels(defaultLayoutFor(sessionType, isPodium), availabilityRef.current))
    }
  }, [isVideo, isPodium, sessionType])

  useEffect(() => {
    setMosaicLayout((layout) => stripUnavailablePanels(layout, availability))
  }, [availability])

  const defaultLayout = useMemo(
    () => stripUnavailablePanels(defaultLayoutFor(sessionType, isPodium), availability),
    [sessionType, isPodium, availability],
  )

  const saveLayout = useCallback(() => {
    if (mosaicLayout === null) return
    if (writeSavedLayout(sessionType, { layout: mosaicLayout, ...settings })) {
      setHasSavedLayout(true)
      toast.success(t('session.layoutSaved'))
    }
  }, [mosaicLayout, sessionType, settings, t])

  const loadSaved = useCallback(() => take(readSavedLayout(sessionType, isPodium)), [isPodium, sessionType, take])

  const setter =
    <K extends keyof LayoutSettings>(name: K) =>
    (value: LayoutSettings[K]) =>
      setSettings((current) => ({ ...current, [name]: value }))

  return {
    mosaicLayout,
    setMosaicLayout,
    activePanelIds: [...collectLayoutPanelIds(mosaicLayout)],
    defaultLayout,
    dockPosition: settings.dock,
    setDockPosition: setter('dock') as (dock: DockPosition) => void,
    showWaveform: settings.showWaveform,
    setShowWaveform: setter('showWaveform') as (show: boolean) => void,
    abstractOpen: settings.abstractOpen,
    setAbstractOpen: setter('abstractOpen') as (open: boolean) => void,
    captionFontSize: settings.captionFontSize,
    setCaptionFontSize: setter('captionFontSize') as (size: CaptionFontSize) => void,
    captionPosition: settings.captionPosition,
    setCaptionPosition: setter('captionPosition') as (position: CaptionPosition) => void,
    captionOverlayOverride: settings.captionOverlayOverride,
    setCaptionOverlayOverride: setter('captionOverlayOverride') as (value: boolean | null) => void,
    hasSavedLayout,
    saveLayout,
    loadSaved,
  }
}

export type SessionLayout = ReturnType<typeof useSessionLayout>
