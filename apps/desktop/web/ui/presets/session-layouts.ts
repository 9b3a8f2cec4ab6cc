import type { PanelId } from '../../core/records'

/** A preset is a tree of binary splits; the panel layout tree accepts it as it is. */
export type PresetLayout =
  | PanelId
  | {
      direction: 'row' | 'column'
      first: PresetLayout
      second: PresetLayout
      splitPercentage: number
    }

export type SessionLayoutType = 'audio' | 'video' | 'pdf'

export const defaultSessionLayouts: Readonly<Record<SessionLayoutType, PresetLayout>> = {
  audio: { direction: 'row', first: 'transcript', second: 'notes', splitPercentage: 50 },
  video: {
    direction: 'row',
    first: { direction: 'column', first: 'video', second: 'transcript', splitPercentage: 25 },
    second: 'notes',
    splitPercentage: 50,
  },
  pdf: { direction: 'row', first: 'document', second: 'notes', splitPercentage: 50 },
}
