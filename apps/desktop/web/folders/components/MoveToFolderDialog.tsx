import { FolderInputIcon, FolderPlusIcon } from 'lucide-react'
import { useId, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import type { Folder } from '../../core/records'
import { Button, ConfirmDialog, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui'

const log = createLogger('MoveToFolderDialog')

// The dialog's own error line stays in English; its toasts follow the display language.
const moveFailedText = 'Failed to move sessions. Please try again.'

export interface MoveToFolderDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  folders: readonly Folder[]
  sessionCount: number
  onConfirm: (folderLocalId: string) => Promise<void>
  onCreateFolder: () => void
}

export function MoveToFolderDialog({
  open,
  onOpenChange,
  folders,
  sessionCount,
  onConfirm,
  onCreateFolder,
}: MoveToFolderDialogProps) {
  const { t } = useTranslation()
  const selectId = useId()
  const [chosen, setChosen] = useState('')
  const [moving, setMoving] = useState(false)
  const [error, setError] = useState<string | null>(null)
  const hasFolders = folders.length > 0

  const close = () => {
    setChosen('')
    setError(null)
    onOpenChange(false)
  }

  const move = async () => {
    if (chosen === '') return
    setError(null)
    setMoving(true)
    try {
      await onConfirm(chosen)
      setChosen('')
      onOpenChange(false)
      toast.success(t('toast.sessionsMovedDialog', { count: sessionCount }))
    } catch (reason) {
      log.warn('Failed to move sessions to folder', reason)
      setError(moveFailedText)
      toast.error(t('toast.sessionsMoveDialogFailed'))
    } finally {
      setMoving(false)
    }
  }

  return (
    <ConfirmDialog
      open={open}
      onOpenChange={(next) => (next ? onOpenChange(true) : close())}
      icon={FolderInputIcon}
      title={t('folder.moveToFolder')}
      description={t('folder.moveDescription', { label: t('common.sessionCount', { count: sessionCount }) })}
      cancelLabel={hasFolders ? t('common.cancel') : null}
      {...(hasFolders ? { onConfirm: () => void move() } : {})}
      confirmLabel={t('common.move')}
      confirmDisabled={chosen === ''}
      loading={moving}
      loadingLabel={t('common.movingProgress')}
    >
      {hasFolders ? (
        <div className="flex flex-col gap-2">
          <Label htmlFor={selectId}>{t('folder.destinationFolder')}</Label>
          <Select value={chosen} disabled={moving} onValueChange={setChosen}>
            <SelectTrigger id={selectId}>
              <SelectValue placeholder={t('folder.selectFolderPlaceholder')} />
            </SelectTrigger>
            <SelectContent position="popper" side="bottom">
              {folders.map((folder) => (
                <SelectItem key={folder.localId} value={folder.localId}>
                  {folder.title}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
          {error && (
            <p role="alert" className="text-sm text-destructive">
              {error}
            </p>
          )}
        </div>
      ) : (
        <div className="flex flex-col items-start gap-3">
          <p className="text-sm text-muted-foreground">{t('folder.noFolders')}</p>
          <Button
            type="button"
            variant="outline"
            size="sm"
            onClick={() => {
              close()
              onCreateFolder()
            }}
          >
            <FolderPlusIcon aria-hidden="true" />
            {t('folder.createFolder')}
          </Button>
        </div>
      )}
    </ConfirmDialog>
  )
}
