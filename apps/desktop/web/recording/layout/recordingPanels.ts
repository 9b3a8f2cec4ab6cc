import type { LayoutNode } from '../../ui'

export type RecordingPanelId = 'notes' | 'slides' | 'captions'

/** Panels are evicted from the end of this order, so notes stay longest. */
export const recordingPanelOrder: readonly RecordingPanelId[] = ['notes', 'captions', 'slides']

/** The order of the buttons shown when every panel is closed. */
export const reopenOrder: readonly RecordingPanelId[] = ['captions', 'notes', 'slides']

export const defaultRecordingLayout: LayoutNode = {
  direction: 'row',
  first: 'captions',
  second: 'notes',
  splitPercentage: 65,
}

/** The least width and height of a pane, in CSS pixels. */
export const minPanePx = 258

/** The tiles refuse a pane below this share of its split. */
export const minPanePercent = 15

export interface PanelAvailability {
  captions: boolean
  slides: boolean
}

export function isPanelAvailable(panel: RecordingPanelId, available: PanelAvailability): boolean {
  return panel === 'notes' || available[panel]
}
