import { create } from 'zustand'
import { registerReset } from './resetRegistry'

export interface DashboardSearchState {
  query: string
  setQuery: (query: string) => void
  clear: () => void
}

export function createDashboardSearchStore() {
  return create<DashboardSearchState>()((set) => ({
    query: '',
    setQuery: (query) => set({ query }),
    clear: () => set({ query: '' }),
  }))
}

export const useDashboardSearchStore = createDashboardSearchStore()
export const DashboardSearchStore = useDashboardSearchStore

registerReset('dashboard search', () => useDashboardSearchStore.getState().clear())
