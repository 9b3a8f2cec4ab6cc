import { Archive, ExternalLink, Mic, Pencil, Users } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { MenuEntry, MenuRule, MoreOptionsMenu } from '../../sessions'

export interface FolderMenuItems {
  onOpen: () => void
  /** Only below md, where the row's record column is hidden. */
  onRecord?: () => void
  onRename?: () => void
  onShare?: () => void
  onArchive?: () => void
}

/** The more-options menu of a folder row (with its tooltip) or card. */
export function FolderMenu({ title, items, inRow }: { title: string; items: FolderMenuItems; inRow: boolean }) {
  const { t } = useTranslation()
  return (
    <MoreOptionsMenu
      title={title}
      withTooltip={inRow}
      limitHeight={inRow}
      panelClassName="min-w-48 max-w-72"
      triggerClassName={inRow ? undefined : 'opacity-0 group-hover:opacity-100 group-focus-within:opacity-100'}
    >
      <MenuEntry icon={ExternalLink} label={t('common.open')} onSelect={items.onOpen} />
      {items.onRecord && (
        <MenuEntry icon={Mic} label={t('folder.recordInFolder')} onSelect={items.onRecord} className="md:hidden" />
      )}
      {items.onRename && <MenuEntry icon={Pencil} label={t('common.rename')} onSelect={items.onRename} />}
      {items.onShare && (
        <MenuEntry
          icon={Users}
          label={t('folder.share.manageButton')}
          ariaLabel={t('folder.share.manageAriaLabel')}
          onSelect={items.onShare}
        />
      )}
      {items.onArchive && (
        <>
          <MenuRule />
          <MenuEntry icon={Archive} label={t('common.archive')} onSelect={items.onArchive} />
        </>
      )}
    </MoreOptionsMenu>
  )
}
