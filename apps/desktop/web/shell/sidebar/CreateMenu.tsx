import { FolderPlusIcon, MicIcon, MonitorIcon, PlusIcon, UploadIcon, type LucideIcon } from 'lucide-react'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import {
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuTrigger,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../ui'
import { sidebarFocusRing, tooltipSide } from './sidebarClasses'

interface CreateEntry {
  icon: LucideIcon
  tile: string
  name: string
  description: string
  action: () => void
}

export interface CreateMenuProps {
  collapsed: boolean
  inDrawer: boolean
  onRecord: () => void
  onScreenRecord?: () => void
  onUpload: () => void
  onNewFolder: () => void
}

/** The "create" button and its menu: recordings, an upload or a folder. */
export function CreateMenu({ collapsed, inDrawer, onRecord, onScreenRecord, onUpload, onNewFolder }: CreateMenuProps) {
  const { t } = useTranslation()
  const [open, setOpen] = useState(false)
  const [tooltipOpen, setTooltipOpen] = useState(false)
  const entries: CreateEntry[] = [
    {
      icon: MicIcon,
      tile: 'bg-status-error-subtle text-status-error-foreground',
      name: t('nav.audioRecording'),
      description: t('nav.audioRecordingSub'),
      action: onRecord,
    },
    ...(onScreenRecord
      ? [
          {
            icon: MonitorIcon,
            tile: 'bg-status-info-subtle text-status-info-foreground',
            name: t('nav.screenRecording'),
            description: t('nav.screenRecordingSub'),
            action: onScreenRecord,
          },
        ]
      : []),
    {
      icon: UploadIcon,
      tile: 'bg-status-success-subtle text-status-success-foreground',
      name: t('nav.uploadFiles'),
      description: t('nav.uploadFilesSub'),
      action: onUpload,
    },
    {
      icon: FolderPlusIcon,
      tile: 'bg-status-accent-subtle text-status-accent',
      name: t('nav.newFolder'),
      description: t('nav.newFolderSub'),
      action: onNewFolder,
    },
  ]
  return (
    <DropdownMenu open={open} onOpenChange={setOpen}>
      <Tooltip open={tooltipOpen && !open} onOpenChange={setTooltipOpen}>
        <TooltipTrigger asChild>
          <DropdownMenuTrigger asChild>
            <button
              type="button"
              aria-label={t('nav.createNew')}
              className={cn(
                'flex w-full items-center justify-center gap-2 rounded-full bg-sidebar-primary py-2.5 text-sm font-semibold text-sidebar-primary-foreground shadow-sm transition-opacity hover:opacity-90',
                sidebarFocusRing,
              )}
            >
              <PlusIcon aria-hidden="true" className="size-5" />
              {!collapsed && <span>{t('common.create')}</span>}
            </button>
          </DropdownMenuTrigger>
        </TooltipTrigger>
        <TooltipContent {...tooltipSide}>{t('nav.createNew')}</TooltipContent>
      </Tooltip>
      <DropdownMenuContent side={inDrawer ? 'bottom' : 'right'} sideOffset={8} className="w-66">
        <DropdownMenuLabel>{t('common.create')}</DropdownMenuLabel>
        {entries.map(({ icon: Icon, tile, name, description, action }) => (
          <DropdownMenuItem key={name} onSelect={action} className="gap-3">
            <span
              aria-hidden="true"
              className={cn('flex size-9 shrink-0 items-center justify-center rounded-lg', tile)}
            >
              <Icon className="size-4" />
            </span>
            <span className="flex min-w-0 flex-col">
              <span className="font-medium">{name}</span>
              <span className="truncate text-xs text-muted-foreground">{description}</span>
            </span>
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  )
}
