import { create } from 'zustand'
import { createLogger } from '../../core/logger'
import type { Folder } from '../../core/records'
import { getDataGeneration, isCurrentGeneration, registerReset } from '../../core/stores'
import { createFolderOnServer, unarchiveFolder } from '../api/foldersApi'
import type { FolderWithCount } from '../api/folderRecords'
import { listFoldersWithCounts } from '../api/listFoldersWithCounts'

const log = createLogger('FolderStore')

export type FolderSyncState = 'idle' | 'syncing' | 'done' | 'error'

export interface FolderStoreData {
  folders: FolderWithCount[]
  sessionCounts: Record<string, number>
  syncState: FolderSyncState
  error: string | null
  lastSyncedAt: number | null
}

export interface FolderStoreState extends FolderStoreData {
  sync: () => Promise<void>
  refresh: () => Promise<void>
  refreshCounts: () => Promise<void>
  createFolder: (title: string, isShared?: boolean) => Promise<Folder>
  restoreFolder: (localId: string) => Promise<void>
  reset: () => void
}

// One empty list for the initial state and every reset, so a reset store holds the same list.
const noFolders: FolderWithCount[] = []

const initialData: FolderStoreData = {
  folders: noFolders,
  sessionCounts: {},
  syncState: 'idle',
  error: null,
  lastSyncedAt: null,
}

function countsOf(folders: FolderWithCount[]): Record<string, number> {
  return Object.fromEntries(folders.map((folder) => [folder.localId, folder.sessionCount]))
}

export function createFolderStore() {
  return create<FolderStoreState>()((set, get) => ({
    ...initialData,

    sync: async () => {
      if (get().syncState === 'syncing') return
      const generation = getDataGeneration()
      set({ syncState: 'syncing', error: null })
      try {
        const folders = await listFoldersWithCounts()
        if (!isCurrentGeneration(generation)) return
        set({ folders, sessionCounts: countsOf(folders), syncState: 'done', lastSyncedAt: Date.now() })
      } catch (error) {
        if (!isCurrentGeneration(generation)) return
        set({ syncState: 'error', error: error instanceof Error ? error.message : 'Failed to sync folders' })
      }
    },

    refresh: async () => {
      set({ syncState: 'idle' })
      await get().sync()
    },

    refreshCounts: async () => {
      const generation = getDataGeneration()
      try {
        const folders = await listFoldersWithCounts()
        if (isCurrentGeneration(generation)) set({ sessionCounts: countsOf(folders) })
      } catch (error) {
        log.warn('Failed to refresh folder session counts', error)
      }
    },

    createFolder: async (title, isShared = false) => {
      const generation = getDataGeneration()
      const folder = await createFolderOnServer({ title, localFolderId: crypto.randomUUID(), isShared })
      if (isCurrentGeneration(generation)) {
        set((state) => ({
          folders: [{ ...folder, sessionCount: 0 }, ...state.folders],
          sessionCounts: { ...state.sessionCounts, [folder.localId]: 0 },
        }))
      }
      return folder
    },

    restoreFolder: async (localId) => {
      const generation = getDataGeneration()
      const folder = get().folders.find((candidate) => candidate.localId === localId)
      if (!folder || !folder.remoteId) return
      await unarchiveFolder(folder.remoteId)
      if (!isCurrentGeneration(generation)) return
      set((state) => ({
        folders: state.folders.map((candidate) =>
          candidate.localId === localId ? { ...candidate, localArchivedAt: null, remoteArchivedAt: null } : candidate,
        ),
      }))
    },

    reset: () => set({ ...initialData }),
  }))
}

export const useFolderStore = createFolderStore()
export const FolderStore = useFolderStore

registerReset('folders', () => useFolderStore.getState().reset())
