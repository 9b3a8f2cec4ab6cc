import { XIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { AppLogo, Button, cn, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import { sidebarFocusRing } from './sidebarClasses'

/** The browser build's invitation to the desktop application. */
export function DesktopPrompt({ onDismiss }: { onDismiss: () => void }) {
  const { t } = useTranslation()
  return (
    <div data-desktop-prompt className="relative rounded-xl border border-sidebar-border p-4 text-sidebar-foreground">
      <div className="flex items-center gap-2">
        <AppLogo className="size-6 text-sidebar-primary" />
        <span className="font-heading font-semibold">{t('download.title')}</span>
      </div>
      <p className="mt-1 text-sm text-muted-foreground">{t('download.subtitle')}</p>
      {/* Where the download leads is not settled yet: the button has no action. */}
      <Button type="button" size="sm" className="mt-3 w-full">
        {t('download.button')}
      </Button>
      <Tooltip>
        <TooltipTrigger asChild>
          <button
            type="button"
            aria-label={t('download.dismiss')}
            onClick={onDismiss}
            className={cn('absolute top-2 right-2 rounded-md p-1 hover:bg-sidebar-accent', sidebarFocusRing)}
          >
            <XIcon aria-hidden="true" className="size-4" />
          </button>
        </TooltipTrigger>
        <TooltipContent>{t('common.close')}</TooltipContent>
      </Tooltip>
    </div>
  )
}
