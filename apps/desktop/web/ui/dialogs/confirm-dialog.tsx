import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { cn } from '../lib/cn'
import { Button } from '../kit/button'
import type { ButtonVariant } from '../kit/button-variants'
import { Dialog, DialogContent } from './dialog'
import { DialogHeading, type DialogIcon } from './dialog-heading'
import { guardedOpenChange, lockedDismissalHandlers } from './dismissal'
import { useDialogFocusReturn } from './use-dialog-focus-return'
import { BusyLabel } from './busy-label'
import type { DialogAttributes } from './dialog-attributes'

export interface ConfirmDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  icon?: DialogIcon
  title: ReactNode
  description?: ReactNode
  children?: ReactNode
  confirmLabel?: string
  /** null hides the cancel button. */
  cancelLabel?: string | null
  /** Without it there is no confirm button. */
  onConfirm?: () => void
  confirmDisabled?: boolean
  loading?: boolean
  loadingLabel?: string
  confirmVariant?: ButtonVariant
  maxWidth?: string
  className?: string
  contentAttributes?: DialogAttributes
  confirmAttributes?: DialogAttributes
  dismissalLocked?: boolean
}

export function ConfirmDialog({
  open,
  onOpenChange,
  icon,
  title,
  description,
  children,
  confirmLabel = 'Confirm',
  cancelLabel,
  onConfirm,
  confirmDisabled = false,
  loading = false,
  loadingLabel,
  confirmVariant = 'default',
  maxWidth = 'sm:max-w-md',
  className,
  contentAttributes,
  confirmAttributes,
  dismissalLocked = false,
}: ConfirmDialogProps) {
  const { t } = useTranslation()
  const handleCloseAutoFocus = useDialogFocusReturn(open)
  const requestOpenChange = guardedOpenChange(loading, onOpenChange)
  const cancelText = cancelLabel === undefined ? t('common.cancel') : cancelLabel
  const hasFooter = cancelText !== null || onConfirm !== undefined

  return (
    <Dialog open={open} onOpenChange={requestOpenChange} modal={!dismissalLocked}>
      <DialogContent
        {...contentAttributes}
        {...lockedDismissalHandlers(dismissalLocked)}
        {...(description === undefined ? { 'aria-describedby': undefined } : {})}
        onCloseAutoFocus={handleCloseAutoFocus}
        className={cn('p-5 sm:p-8 gap-0', maxWidth, className)}
      >
        <DialogHeading icon={icon} title={title} description={description} />
        {children !== undefined && children !== null && <div className="mt-6">{children}</div>}
        {hasFooter && (
          <div className="flex gap-3 mt-6">
            {cancelText !== null && (
              <Button
                type="button"
                variant="outline"
                size="lg"
                className="flex-1"
                disabled={loading}
                onClick={() => requestOpenChange(false)}
              >
                {cancelText}
              </Button>
            )}
            {onConfirm && (
              <Button
                {...confirmAttributes}
                type="button"
                variant={confirmVariant}
                size="lg"
                className="flex-1"
                disabled={confirmDisabled || loading}
                aria-live="polite"
                aria-busy={loading}
                onClick={() => onConfirm()}
              >
                <BusyLabel loading={loading} label={confirmLabel} loadingLabel={loadingLabel} />
              </Button>
            )}
          </div>
        )}
      </DialogContent>
    </Dialog>
  )
}
