import { useEffect } from 'react'
import { useShallow } from 'zustand/react/shallow'
import { isArchivedFolder, isOwnFolder, isSharedFolder } from './folderFilters'
import { useFolderStore } from './FolderStore'
import type { FolderWithCount } from '../api/folderRecords'

/** Loads the folder list on mount and whenever `skip` turns false. */
export function useFolderSync({ skip = false }: { skip?: boolean } = {}): void {
  useEffect(() => {
    if (!skip) void useFolderStore.getState().sync()
  }, [skip])
}

// The filtered list keeps its identity while it holds the same folders in the same order.
function useFilteredFolders(keep: (folder: FolderWithCount) => boolean) {
  return useFolderStore(useShallow((state) => state.folders.filter(keep)))
}

export function useOwnFolders() {
  const folders = useFilteredFolders(isOwnFolder)
  const sessionCounts = useFolderStore((state) => state.sessionCounts)
  const syncState = useFolderStore((state) => state.syncState)
  return { folders, sessionCounts, syncState }
}

export function useSharedFolders() {
  const folders = useFilteredFolders(isSharedFolder)
  const sessionCounts = useFolderStore((state) => state.sessionCounts)
  const syncState = useFolderStore((state) => state.syncState)
  return { folders, sessionCounts, syncState }
}

export function useArchivedFolders() {
  const folders = useFilteredFolders(isArchivedFolder)
  const syncState = useFolderStore((state) => state.syncState)
  return { folders, syncState }
}
