import { useCallback, useState } from 'react'
import { toggled } from './homeRules'

const none: ReadonlySet<string> = new Set()

/**
 * The home's three selections, one kind at a time: selecting something of one kind
 * empties the other two; unselecting never touches them.
 */
export function useHomeSelection() {
  const [sessions, setSessions] = useState<ReadonlySet<string>>(none)
  const [folders, setFolders] = useState<ReadonlySet<string>>(none)
  const [sharedFolders, setSharedFolders] = useState<ReadonlySet<string>>(none)

  const selectSessions = useCallback((next: ReadonlySet<string>) => {
    setSessions(next)
    if (next.size > 0) {
      setFolders(none)
      setSharedFolders(none)
    }
  }, [])
  const selectFolders = useCallback((next: ReadonlySet<string>) => {
    setFolders(next)
    if (next.size > 0) {
      setSessions(none)
      setSharedFolders(none)
    }
  }, [])
  const selectSharedFolders = useCallback((next: ReadonlySet<string>) => {
    setSharedFolders(next)
    if (next.size > 0) {
      setSessions(none)
      setFolders(none)
    }
  }, [])

  const toggleSession = useCallback((id: string, checked: boolean) => {
    setSessions((current) => toggled(current, id, checked))
    if (checked) {
      setFolders(none)
      setSharedFolders(none)
    }
  }, [])
  const toggleFolder = useCallback((id: string, checked: boolean) => {
    setFolders((current) => toggled(current, id, checked))
    if (checked) {
      setSessions(none)
      setSharedFolders(none)
    }
  }, [])
  const toggleSharedFolder = useCallback((id: string, checked: boolean) => {
    setSharedFolders((current) => toggled(current, id, checked))
    if (checked) {
      setSessions(none)
      setFolders(none)
    }
  }, [])

  const clear = useCallback(() => {
    setSessions(none)
    setFolders(none)
    setSharedFolders(none)
  }, [])

  return {
    sessions,
    folders,
    sharedFolders,
    total: sessions.size + folders.size + sharedFolders.size,
    selectSessions,
    selectFolders,
    selectSharedFolders,
    toggleSession,
    toggleFolder,
    toggleSharedFolder,
    /** The row menu's Move: this session alone, the folder selections left as they are. */
    onlySession: useCallback((id: string) => setSessions(new Set([id])), []),
    /** What a move or an archive dealt with leaves the selection. */
    dropSessions: useCallback(
      (ids: readonly string[]) => setSessions((current) => new Set([...current].filter((id) => !ids.includes(id)))),
      [],
    ),
    /** After a bulk action: only what it could not deal with stays selected. */
    keepOnly: useCallback((left: { sessions: string[]; folders: string[]; sharedFolders: string[] }) => {
      setSessions(new Set(left.sessions))
      setFolders(new Set(left.folders))
      setSharedFolders(new Set(left.sharedFolders))
    }, []),
    clear,
  }
}

export type HomeSelection = ReturnType<typeof useHomeSelection>
