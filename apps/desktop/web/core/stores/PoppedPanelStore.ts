import { create } from 'zustand'
import type { PanelId } from '../records'
import { registerReset } from './resetRegistry'

export interface PoppedPanel {
  sessionId: string
  panelId: PanelId
}

export interface PoppedPanelState {
  popped: PoppedPanel[]
  markPoppedOut: (sessionId: string, panelId: PanelId) => void
  markRestored: (sessionId: string, panelId: PanelId) => void
  isPoppedOut: (sessionId: string, panelId: PanelId) => boolean
  poppedForSession: (sessionId: string) => PanelId[]
  reset: () => void
}

const isPair = (sessionId: string, panelId: PanelId) => (panel: PoppedPanel) =>
  panel.sessionId === sessionId && panel.panelId === panelId

export function createPoppedPanelStore() {
  return create<PoppedPanelState>()((set, get) => ({
    popped: [],
    markPoppedOut: (sessionId, panelId) => {
      if (get().popped.some(isPair(sessionId, panelId))) return
      set({ popped: [...get().popped, { sessionId, panelId }] })
    },
    markRestored: (sessionId, panelId) => {
      const matches = isPair(sessionId, panelId)
      set({ popped: get().popped.filter((panel) => !matches(panel)) })
    },
    isPoppedOut: (sessionId, panelId) => get().popped.some(isPair(sessionId, panelId)),
    poppedForSession: (sessionId) =>
      get()
        .popped.filter((panel) => panel.sessionId === sessionId)
        .map((panel) => panel.panelId),
    reset: () => set({ popped: [] }),
  }))
}

export const usePoppedPanelStore = createPoppedPanelStore()
export const PoppedPanelStore = usePoppedPanelStore

registerReset('popped-out panels', () => usePoppedPanelStore.getState().reset())
