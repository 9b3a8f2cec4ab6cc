import { PencilIcon } from 'lucide-react'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { FormDialog } from '../../ui'
import { NameField } from './NameField'

const log = createLogger('RenameDialog')

export const renameMaxLength = 50

// The dialog's own error lines stay in English; its toasts follow the display language.
const nameRequiredText = 'Name is required.'
const renameFailedText = 'Could not rename. Please try again.'

export interface RenameDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  currentName: string
  /** The noun in the texts. */
  itemType: 'folder' | 'session'
  onConfirm: (name: string) => Promise<void>
}

export function RenameDialog({ open, onOpenChange, currentName, itemType, onConfirm }: RenameDialogProps) {
  const { t } = useTranslation()
  const itemName = itemType === 'folder' ? t('common.folder') : t('common.session')
  const [name, setName] = useState(currentName)
  const [error, setError] = useState<string | null>(null)
  const [saving, setSaving] = useState(false)

  useEffect(() => {
    if (!open) return
    setName(currentName)
    setError(null)
  }, [open, currentName])

  const submit = async () => {
    const trimmed = name.trim()
    if (trimmed === '') {
      setError(nameRequiredText)
      return
    }
    if (trimmed === currentName) {
      onOpenChange(false)
      return
    }
    setError(null)
    setSaving(true)
    try {
      await onConfirm(trimmed)
      onOpenChange(false)
      toast.success(itemType === 'folder' ? t('toast.folderRenamed') : t('toast.sessionRenamed'))
    } catch (reason) {
      log.warn('Failed to rename item', reason)
      setError(renameFailedText)
      toast.error(t('toast.renameFailed'))
    } finally {
      setSaving(false)
    }
  }

  return (
    <FormDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={PencilIcon}
      title={t('rename.title', { type: itemName })}
      description={t('rename.description', { type: itemName })}
      onSubmit={(event) => {
        event.preventDefault()
        void submit()
      }}
      submitLabel={t('common.save')}
      cancelLabel={t('common.cancel')}
      submitDisabled={name.trim() === ''}
      loading={saving}
      loadingLabel={t('common.savingProgress')}
    >
      <NameField
        label={t('rename.nameLabel')}
        value={name}
        onChange={setName}
        maxLength={renameMaxLength}
        error={error}
        disabled={saving}
      />
    </FormDialog>
  )
}
