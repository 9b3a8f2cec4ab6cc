import type { FormEventHandler, ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { cn } from '../lib/cn'
import { Button } from '../kit/button'
import { Dialog, DialogContent } from './dialog'
import { DialogHeading, type DialogIcon } from './dialog-heading'
import { guardedOpenChange, lockedDismissalHandlers } from './dismissal'
import { useDialogFocusReturn } from './use-dialog-focus-return'
import { BusyLabel } from './busy-label'
import type { DialogAttributes } from './dialog-attributes'

export interface FormDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  icon?: DialogIcon
  title: ReactNode
  description?: ReactNode
  children?: ReactNode
  onSubmit: FormEventHandler<HTMLFormElement>
  submitLabel?: string
  cancelLabel?: string
  submitDisabled?: boolean
  loading?: boolean
  loadingLabel?: string
  maxWidth?: string
  sidePanelLayout?: boolean
  sidePanel?: ReactNode
  className?: string
  contentAttributes?: DialogAttributes
  cancelAttributes?: DialogAttributes
  dismissalLocked?: boolean
}

export function FormDialog({
  open,
  onOpenChange,
  icon,
  title,
  description,
  children,
  onSubmit,
  submitLabel,
  cancelLabel,
  submitDisabled = false,
  loading = false,
  loadingLabel,
  maxWidth,
  sidePanelLayout = false,
  sidePanel,
  className,
  contentAttributes,
  cancelAttributes,
  dismissalLocked = false,
}: FormDialogProps) {
  const { t } = useTranslation()
  const handleCloseAutoFocus = useDialogFocusReturn(open)
  const requestOpenChange = guardedOpenChange(loading, onOpenChange)
  const submitText = submitLabel ?? t('common.save')

  const body = (
    <>
      <DialogHeading icon={icon} title={title} description={description} />
      {/* The browser's own validation bubbles are off: callers validate and show their errors. */}
      <form noValidate onSubmit={onSubmit} className="flex flex-1 flex-col gap-6 mt-6">
        <div className="flex flex-col gap-4">{children}</div>
        <div className="mt-auto flex gap-3">
          <Button
            {...cancelAttributes}
            type="button"
            variant="outline"
            size="lg"
            className="flex-1"
            disabled={loading}
            onClick={() => requestOpenChange(false)}
          >
            {cancelLabel ?? t('common.cancel')}
          </Button>
          <Button
            type="submit"
            variant="default"
            size="lg"
            className="flex-1"
            disabled={submitDisabled || loading}
            aria-live="polite"
            aria-busy={loading}
          >
            <BusyLabel loading={loading} label={submitText} loadingLabel={loadingLabel} />
          </Button>
        </div>
      </form>
    </>
  )

  return (
    <Dialog open={open} onOpenChange={requestOpenChange} modal={!dismissalLocked}>
      <DialogContent
        {...contentAttributes}
        {...lockedDismissalHandlers(dismissalLocked)}
        {...(description === undefined ? { 'aria-describedby': undefined } : {})}
        onCloseAutoFocus={handleCloseAutoFocus}
        unstyled={sidePanelLayout}
        className={
          sidePanelLayout
            ? cn(
                'flex flex-col sm:flex-row sm:items-stretch gap-4 sm:gap-0 bg-transparent p-0 ring-0 transition-[max-width] duration-300 ease-out',
                maxWidth ?? 'sm:max-w-3xl',
                className,
              )
            : cn('p-5 sm:p-8 gap-0', maxWidth ?? 'sm:max-w-md', className)
        }
      >
        {sidePanelLayout ? (
          <>
            <div className="relative z-10 flex min-w-0 flex-1 flex-col rounded-xl bg-card p-5 ring-1 ring-foreground/10 sm:p-8">
              {body}
            </div>
            {sidePanel}
          </>
        ) : (
          body
        )}
      </DialogContent>
    </Dialog>
  )
}
