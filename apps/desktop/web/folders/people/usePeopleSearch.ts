import { useCallback, useEffect, useRef, useState, type RefObject } from 'react'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import type { Student } from '../../core/records'
import { useDebouncedValue } from '../../ui'
import type { PeopleSearch } from '../api/peopleApi'
import type { PendingGrant } from './pendingGrants'

export const peopleSearchDebounceMs = 250

function appendNew(shown: Student[], page: Student[]): Student[] {
  const known = new Set(shown.map((person) => person.userId))
  return [...shown, ...page.filter((person) => !known.has(person.userId))]
}

export interface PeopleSearchState {
  debouncedText: string
  results: Student[]
  nextCursor: string | null
  loading: boolean
  loadingMore: boolean
  /** A search has answered (or failed) since the picker mounted. */
  searched: boolean
  loadMore: () => void
}

/**
 * The picker's search: debounced, one request at a time (a new one aborts the one in flight),
 * first pages replace the results and next pages append to them.
 */
export function usePeopleSearch(
  text: string,
  onSearch: PeopleSearch,
  pendingRef: RefObject<readonly PendingGrant[]>,
  { onFirstPage, onResolved }: { onFirstPage: () => void; onResolved: (people: Student[]) => void },
): PeopleSearchState {
  const { t } = useTranslation()
  const debouncedText = useDebouncedValue(text, peopleSearchDebounceMs)
  const [results, setResults] = useState<Student[]>([])
  const [nextCursor, setNextCursor] = useState<string | null>(null)
  const [loading, setLoading] = useState(false)
  const [loadingMore, setLoadingMore] = useState(false)
  const [searched, setSearched] = useState(false)
  const inFlight = useRef<AbortController | null>(null)
  const callbacks = useRef({ onFirstPage, onResolved })
  callbacks.current = { onFirstPage, onResolved }

  const run = useCallback(
    async (query: string, cursor: string | null) => {
      inFlight.current?.abort()
      const controller = new AbortController()
      inFlight.current = controller
      const firstPage = cursor === null
      if (firstPage) {
        setLoading(true)
        callbacks.current.onFirstPage()
      } else {
        setLoadingMore(true)
      }
      const userIds = (pendingRef.current ?? []).map((grant) => grant.userId)
      try {
        const page = await onSearch({
          query,
          ...(cursor === null ? {} : { cursor }),
          userIds,
          signal: controller.signal,
        })
        if (controller.signal.aborted) return
        setResults((shown) => (firstPage ? page.students : appendNew(shown, page.students)))
        setNextCursor(page.nextCursor)
        setSearched(true)
        const asked = new Set(userIds)
        const resolved = page.students.filter((person) => asked.has(person.userId))
        if (resolved.length > 0) callbacks.current.onResolved(resolved)
      } catch {
        if (controller.signal.aborted) return
        if (firstPage) setResults([])
        setSearched(true)
        toast.error(t('folder.share.errorGeneric'))
      } finally {
        if (!controller.signal.aborted) {
          setLoading(false)
          setLoadingMore(false)
        }
      }
    },
    [onSearch, pendingRef, t],
  )

  useEffect(() => {
    void run(debouncedText, null)
  }, [debouncedText, run])

  useEffect(() => () => inFlight.current?.abort(), [])

  const latest = useRef({ debouncedText, nextCursor, loadingMore })
  latest.current = { debouncedText, nextCursor, loadingMore }
  const loadMore = useCallback(() => {
    const { debouncedText: query, nextCursor: cursor, loadingMore: busy } = latest.current
    if (cursor !== null && !busy) void run(query, cursor)
  }, [run])

  return { debouncedText, results, nextCursor, loading, loadingMore, searched, loadMore }
}
