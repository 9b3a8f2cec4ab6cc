import { createPersistedStore } from './persistence'
import { registerReset } from './resetRegistry'

export const searchHistoryLimit = 5

export const searchHistoryScopes: Readonly<Record<string, readonly string[]>> = {
  'dashboard-sessions': [],
  archive: [],
  'folder-detail': [],
  recovery: [],
  'notetaker-dashboard': [],
}

export function freshSearchHistory(): Record<string, string[]> {
  return Object.fromEntries(Object.keys(searchHistoryScopes).map((scope) => [scope, []]))
}

export interface SearchHistoryState {
  history: Record<string, string[]>
  record: (scope: string, term: string) => void
  remove: (scope: string, term: string) => void
  clear: (scope: string) => void
  getHistory: (scope: string) => string[]
}

const sameTerm = (a: string, b: string) => a.toLowerCase() === b.toLowerCase()

export function createSearchHistoryStore() {
  return createPersistedStore<SearchHistoryState>(
    { key: 'qv-search-history', dataFields: ['history'], persistedFields: ['history'] },
    (set, get) => {
      const listOf = (scope: string) => {
        const history = get().history
        return Object.hasOwn(history, scope) ? (history[scope] ?? []) : []
      }
      const setList = (scope: string, list: string[]) => set({ history: { ...get().history, [scope]: list } })
      return {
        history: freshSearchHistory(),
        record: (scope, term) => {
          const trimmed = term.trim()
          if (trimmed === '') return
          const older = listOf(scope).filter((old) => !sameTerm(old, trimmed))
          setList(scope, [trimmed, ...older].slice(0, searchHistoryLimit))
        },
        remove: (scope, term) =>
          setList(
            scope,
            listOf(scope).filter((old) => !sameTerm(old, term)),
          ),
        clear: (scope) => setList(scope, []),
        getHistory: (scope) => listOf(scope),
      }
    },
  )
}

export const useSearchHistoryStore = createSearchHistoryStore()
export const SearchHistoryStore = useSearchHistoryStore

registerReset('search history', () => useSearchHistoryStore.setState({ history: freshSearchHistory() }))
