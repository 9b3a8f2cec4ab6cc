import { useNavigate } from '@tanstack/react-router'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import type { Session } from '../../core/records'
import { useArchivedFolders, useFolderStore, useFolderSync } from '../../folders'
import { unarchiveSession, useSessionStore } from '../../sessions'
import { ArchiveView } from './ArchiveView'
import { loadArchivedSessions } from './loadArchivedSessions'

const log = createLogger('ArchivePage')

export function ArchivePage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  useFolderSync()
  const archived = useArchivedFolders()
  const sessionCounts = useFolderStore((state) => state.sessionCounts)
  const [sessions, setSessions] = useState<Session[]>([])
  const [loading, setLoading] = useState(true)

  useEffect(() => {
    let open = true
    loadArchivedSessions()
      .then(
        (loaded) => {
          if (open) setSessions(loaded)
        },
        (error: unknown) => log.warn('Failed to load archived sessions', error),
      )
      .finally(() => {
        if (open) setLoading(false)
      })
    return () => {
      open = false
    }
  }, [])

  const restoreFolder = async (localId: string) => {
    try {
      await useFolderStore.getState().restoreFolder(localId)
      toast.success(t('toast.folderRestored'))
    } catch (error) {
      log.warn('Failed to restore folder', error)
      toast.error(t('toast.folderRestoreFailed'))
    }
  }

  const restoreSession = async (localId: string) => {
    try {
      await unarchiveSession(localId)
    } catch (error) {
      log.warn('Failed to restore session', error)
      toast.error(t('toast.sessionRestoreFailed'))
      return
    }
    setSessions((current) => current.filter((session) => session.localId !== localId))
    const store = useSessionStore.getState()
    store.reset()
    void store.sync()
    toast.success(t('toast.sessionRestored'))
  }

  return (
    <ArchiveView
      folders={archived.folders}
      folderSessionCounts={sessionCounts}
      sessions={sessions}
      loading={loading || archived.syncState === 'syncing'}
      onRestoreFolder={restoreFolder}
      onRestoreSession={restoreSession}
      onNavigateHome={() => void navigate({ to: '/dashboard' })}
    />
  )
}
