import { create } from 'zustand'
import { registerReset } from './resetRegistry'

export const navigationHistoryLimit = 50

export interface NavigationEntry {
  pathname: string
  // The index the router writes into each browser-history entry's state.
  routerIndex: number
}

export type HistoryAction = 'PUSH' | 'REPLACE' | 'BACK' | 'FORWARD' | 'GO'

export interface NavigationHistory {
  entries: NavigationEntry[]
  currentIndex: number
}

export interface NavigationHistoryState extends NavigationHistory {
  record: (pathname: string, routerIndex: number, action: HistoryAction) => void
  reset: () => void
}

const emptyHistory: NavigationHistory = { entries: [], currentIndex: -1 }

export function nextNavigationHistory(
  { entries, currentIndex }: NavigationHistory,
  entry: NavigationEntry,
  action: HistoryAction,
): NavigationHistory {
  if (entries.length === 0) return { entries: [entry], currentIndex: 0 }
  if (action === 'PUSH') {
    const kept = [...entries.slice(0, currentIndex + 1), entry].slice(-navigationHistoryLimit)
    return { entries: kept, currentIndex: kept.length - 1 }
  }
  if (action === 'REPLACE') {
    return { entries: entries.map((old, i) => (i === currentIndex ? entry : old)), currentIndex }
  }
  const known = entries.findIndex((old) => old.routerIndex === entry.routerIndex)
  if (known !== -1) return { entries, currentIndex: known }
  const first = entries[0]
  if (first && entry.routerIndex < first.routerIndex) {
    return { entries: [entry, ...entries].slice(0, navigationHistoryLimit), currentIndex: 0 }
  }
  const appended = [...entries, entry].slice(-navigationHistoryLimit)
  return { entries: appended, currentIndex: appended.length - 1 }
}

export function selectCanGoForward(state: NavigationHistory): boolean {
  return state.currentIndex < state.entries.length - 1
}

export function createNavigationHistoryStore() {
  return create<NavigationHistoryState>()((set, get) => ({
    ...emptyHistory,
    record: (pathname, routerIndex, action) => set(nextNavigationHistory(get(), { pathname, routerIndex }, action)),
    reset: () => set({ ...emptyHistory }),
  }))
}

export const useNavigationHistoryStore = createNavigationHistoryStore()
export const NavigationHistoryStore = useNavigationHistoryStore

registerReset('navigation history', () => useNavigationHistoryStore.getState().reset())
