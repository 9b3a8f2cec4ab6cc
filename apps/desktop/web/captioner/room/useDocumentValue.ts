import { useEffect, useRef, useState } from 'react'
import type * as Y from 'yjs'

type Documents = Y.Doc | ReadonlyMap<string, Y.Doc>

const each = (documents: Documents): Y.Doc[] =>
  documents instanceof Map ? [...documents.values()] : [documents as Y.Doc]

/**
 * A value read from shared documents, read again after every change of any of them and
 * whenever the documents themselves are others (a new room, a guest come or gone) or the
 * `inputs` that the reading depends on change. A reading `equal` to the last keeps the last,
 * so nothing redraws for it.
 */
export function useDocumentValue<T>(
  documents: Documents,
  read: () => T,
  equal: (a: T, b: T) => boolean = Object.is,
  inputs = '',
): T {
  const latest = useRef({ read, equal })
  latest.current = { read, equal }
  const [value, setValue] = useState(read)
  useEffect(() => {
    const update = () => {
      const next = latest.current.read()
      setValue((previous) => (latest.current.equal(previous, next) ? previous : next))
    }
    update()
    const watched = each(documents)
    for (const document of watched) document.on('update', update)
    return () => {
      for (const document of watched) document.off('update', update)
    }
  }, [documents, inputs])
  return value
}

/** Two lists of flat records with the same fields in the same order. */
export function sameRecords<T extends object>(a: readonly T[], b: readonly T[]): boolean {
  return (
    a.length === b.length &&
    a.every((record, i) => {
      const other = b[i] as Record<string, unknown> | undefined
      return other !== undefined && Object.entries(record).every(([field, value]) => Object.is(other[field], value))
    })
  )
}
