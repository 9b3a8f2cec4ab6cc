import { useCallback, useState } from 'react'

/** A list's selection of ids, in the order they were selected. */
export function useIdSelection() {
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set())
  const toggle = useCallback((id: string, checked: boolean) => {
    setSelected((current) => {
      if (checked === current.has(id)) return current
      const next = new Set(current)
      if (checked) next.add(id)
      else next.delete(id)
      return next
    })
  }, [])
  const replace = useCallback((ids: Iterable<string>) => setSelected(new Set(ids)), [])
  const clear = useCallback(() => setSelected(new Set()), [])
  // The first one selected: what a rename of the selection renames.
  const first: string | undefined = selected.values().next().value
  return { selected, first, toggle, replace, clear }
}
