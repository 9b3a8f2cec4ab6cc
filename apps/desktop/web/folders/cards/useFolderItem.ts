import { useRef } from 'react'
import type { Folder } from '../../core/records'
import { formatDateTime } from '../../ui'
import { folderCreatedAt, folderPermissions, useRowKeyboardNav } from '../../sessions'
import type { FolderMenuItems } from './FolderMenu'
import { useFolderDropTarget } from './folderParts'

export interface FolderItemProps {
  folder: Folder
  sessionCount: number
  selected: boolean
  onSelectChange: (selected: boolean) => void
  onDrop: (localId: string) => void
  onClick: (localId: string) => void
  onOpen: (localId: string) => void
  onArchive: (localId: string) => void
  onRename: (localId: string) => void
  onRecord?: (localId: string) => void
  onRecordLocally?: (localId: string) => void
  onShare?: (localId: string) => void
  selectDisabled?: boolean
  isReadOnly?: boolean
}

export function folderCreatedDate(folder: Folder): string {
  return formatDateTime(folderCreatedAt(folder))
}

/**
 * What a folder row and a folder card share: rights, drop target, keys and menu.
 * The card takes Space always (selecting unless read-only) and enters its buttons only.
 */
export function useFolderItem<E extends HTMLElement>(props: FolderItemProps, asCard: boolean) {
  const { folder, selected, isReadOnly = false } = props
  const ref = useRef<E>(null)
  const id = folder.localId
  const permissions = folderPermissions(folder)
  const drop = useFolderDropTarget(isReadOnly, () => props.onDrop(id))
  const toggle = () => props.onSelectChange(!selected)
  const cardSpace = () => {
    if (!isReadOnly) toggle()
  }
  const keyboard = useRowKeyboardNav(
    ref,
    () => props.onClick(id),
    asCard ? cardSpace : isReadOnly ? undefined : toggle,
    asCard ? 'button' : undefined,
  )
  const { onShare } = props
  const menuItems: FolderMenuItems = {
    onOpen: () => props.onOpen(id),
    onRename: permissions.canManage ? () => props.onRename(id) : undefined,
    onShare: permissions.canManage && folder.remoteIsShared && onShare ? () => onShare(id) : undefined,
    onArchive: permissions.canManage ? () => props.onArchive(id) : undefined,
  }
  return { ref, id, shared: folder.remoteIsShared, ...permissions, ...drop, keyboard, menuItems }
}
