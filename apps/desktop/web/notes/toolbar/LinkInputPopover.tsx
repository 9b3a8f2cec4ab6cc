import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Button, Input } from '../../ui'
import { DismissLayer } from './DismissLayer'

export interface LinkInputPopoverProps {
  isOpen: boolean
  onClose: () => void
  onSubmit: (url: string) => void
}

/** The URL entry below the link button; Escape keeps the typed text for next time. */
export function LinkInputPopover({ isOpen, onClose, onSubmit }: LinkInputPopoverProps) {
  const { t } = useTranslation()
  const [url, setUrl] = useState('')
  if (!isOpen) return null
  const submit = () => {
    onSubmit(url)
    setUrl('')
    onClose()
  }
  return (
    <>
      <DismissLayer label={t('editor.closeLinkInput')} onDismiss={onClose} />
      <div className="absolute top-full left-0 z-50 mt-1 flex gap-2 rounded-md border border-border bg-popover p-2 shadow-md">
        <Input
          autoFocus
          className="h-8 w-56"
          placeholder={t('editor.urlPlaceholder')}
          value={url}
          onChange={(event) => setUrl(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault()
              submit()
            } else if (event.key === 'Escape') {
              event.preventDefault()
              onClose()
            }
          }}
        />
        <Button size="sm" onClick={submit}>
          {t('editor.add')}
        </Button>
      </div>
    </>
  )
}
