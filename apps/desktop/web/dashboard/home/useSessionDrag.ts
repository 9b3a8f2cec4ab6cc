import { useCallback, useEffect, useRef, type DragEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { movedDespite, sessionDragType } from '../../sessions'
import { draggedIds } from './homeRules'

const log = createLogger('DashboardHome')

/**
 * Sessions dragged onto folders. The ids are kept from the drag's start until it ends, and
 * the move works from them alone: a drop after a cancelled drag, or of a file, moves nothing.
 */
export function useSessionDrag({
  selectedSessions,
  onMoveSessionsToFolder,
  onMoved,
}: {
  selectedSessions: ReadonlySet<string>
  onMoveSessionsToFolder: (sessionIds: string[], folderId: string) => Promise<readonly string[]>
  onMoved: (sessionIds: readonly string[]) => void
}) {
  const { t } = useTranslation()
  const kept = useRef<string[]>([])

  useEffect(() => {
    // A drag that ends anywhere, dropped or not, is over; the drop itself runs before this.
    const forget = () => {
      kept.current = []
    }
    document.addEventListener('dragend', forget)
    return () => document.removeEventListener('dragend', forget)
  }, [])

  const onDragStart = useCallback(
    (event: DragEvent, sessionId: string) => {
      const ids = draggedIds(sessionId, selectedSessions)
      kept.current = ids
      event.dataTransfer.setData(sessionDragType, JSON.stringify(ids))
      event.dataTransfer.effectAllowed = 'move'
    },
    [selectedSessions],
  )

  const onDropOnFolder = useCallback(
    async (folderId: string) => {
      const ids = kept.current
      kept.current = []
      if (ids.length === 0) return
      // The toast counts what the server moved; what it refused stays selected.
      let moved: readonly string[]
      try {
        moved = await onMoveSessionsToFolder(ids, folderId)
      } catch (error) {
        log.warn('Failed to move sessions to folder via drag', error)
        toast.error(t('toast.sessionsMoveFailed'))
        moved = movedDespite(error)
      }
      if (moved.length === 0) return
      onMoved(moved)
      toast.success(t('toast.sessionsMoved', { count: moved.length }))
    },
    [onMoveSessionsToFolder, onMoved, t],
  )

  return { onDragStart, onDropOnFolder }
}
