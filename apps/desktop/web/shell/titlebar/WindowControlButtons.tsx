import { CopyIcon, MinusIcon, SquareIcon, XIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../ui'

export interface WindowControlButtonsProps {
  isMaximized: boolean
  onMinimize: () => void
  onToggleMaximize: () => void
  onClose: () => void
}

const windowButton =
  'flex h-12 w-12 items-center justify-center text-foreground transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-ring'

/** Minimise, maximise or restore, and close, drawn where the window has no frame of its own. */
export function WindowControlButtons({
  isMaximized,
  onMinimize,
  onToggleMaximize,
  onClose,
}: WindowControlButtonsProps) {
  const { t } = useTranslation()
  return (
    <div className="flex h-full items-stretch">
      <button
        type="button"
        aria-label={t('titleBar.minimize')}
        onClick={onMinimize}
        className={cn(windowButton, 'hover:bg-accent')}
      >
        <MinusIcon aria-hidden="true" className="size-4" />
      </button>
      <button
        type="button"
        aria-label={isMaximized ? t('titleBar.restore') : t('titleBar.maximize')}
        onClick={onToggleMaximize}
        className={cn(windowButton, 'hover:bg-accent')}
      >
        {isMaximized ? (
          <CopyIcon aria-hidden="true" className="size-3.5" />
        ) : (
          <SquareIcon aria-hidden="true" className="size-3.5" />
        )}
      </button>
      <button
        type="button"
        aria-label={t('titleBar.close')}
        onClick={onClose}
        className={cn(windowButton, 'hover:bg-destructive hover:text-white')}
      >
        <XIcon aria-hidden="true" className="size-4" />
      </button>
    </div>
  )
}
