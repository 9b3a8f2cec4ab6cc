import { Archive, Copy, ExternalLink, FolderInput, NotebookPen, Pencil, Upload } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { hasMedia } from '../../lists/sessionFacts'
import { MenuEntry, MenuRule, MoreOptionsMenu } from '../list/MoreOptionsMenu'
import { copyDesktopLink } from './copyDesktopLink'
import type { SessionItemProps } from './sessionItemProps'

/** The more-options menu of a session; it asks for no confirmation: that is the list's. */
export function SessionActionsMenu({
  item,
  inRow,
  showDesktopLink,
}: {
  item: SessionItemProps
  inRow: boolean
  showDesktopLink: boolean
}) {
  const { t } = useTranslation()
  const { session, isReadOnly = false, onMove, onRemoveFromFolder, onArchive } = item
  const id = session.localId
  return (
    <MoreOptionsMenu
      title={session.title}
      withTooltip={inRow}
      limitHeight={inRow}
      panelClassName="min-w-56 max-w-80"
      triggerClassName={inRow ? undefined : 'opacity-0 group-hover:opacity-100 group-focus-within:opacity-100'}
    >
      <MenuEntry icon={ExternalLink} label={t('common.open')} onSelect={() => item.onOpen(id)} />
      {!isReadOnly && (
        <>
          <MenuEntry icon={Pencil} label={t('common.rename')} onSelect={() => item.onRename(id)} />
          <MenuRule />
          {hasMedia(session.uploads) && (
            <MenuEntry
              icon={NotebookPen}
              label={t('dashboard.requestProNotes')}
              onSelect={() => item.onRequestProNotes(id)}
            />
          )}
          <MenuEntry icon={Upload} label={t('dashboard.addSupplementary')} onSelect={() => item.onSupplementary(id)} />
          <MenuRule />
          {onMove && <MenuEntry icon={FolderInput} label={t('common.move')} onSelect={() => onMove(id)} />}
          {onRemoveFromFolder && (
            <MenuEntry
              icon={FolderInput}
              label={t('dashboard.removeFromFolder')}
              onSelect={() => onRemoveFromFolder(id)}
            />
          )}
          {onArchive && <MenuEntry icon={Archive} label={t('common.archive')} onSelect={() => onArchive(id)} />}
        </>
      )}
      <MenuRule />
      <MenuEntry icon={Copy} label={t('dashboard.copySessionId')} onSelect={() => item.onCopyId(id)} />
      {showDesktopLink && (
        <MenuEntry
          icon={ExternalLink}
          label={t('dashboard.copyDesktopLink')}
          onSelect={() => void copyDesktopLink(id)}
        />
      )}
    </MoreOptionsMenu>
  )
}
