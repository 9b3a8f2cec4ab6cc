import { ExternalLinkIcon } from 'lucide-react'
import { useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { Button } from '../../ui'

export interface PoppedOutPlaceholderProps {
  panelTitle: string
  onBringBack: () => void
  onFocusPopout: () => void
}

/** Stands in a tile while its panel is open in a window of its own. */
export function PoppedOutPlaceholder({ panelTitle, onBringBack, onFocusPopout }: PoppedOutPlaceholderProps) {
  const { t } = useTranslation()
  const bringBack = useRef<HTMLButtonElement>(null)
  useEffect(() => bringBack.current?.focus(), [])
  return (
    <div
      role="status"
      className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center"
      data-testid="popped-out-placeholder"
    >
      <ExternalLinkIcon className="size-8 text-muted-foreground" aria-hidden="true" />
      <p className="text-sm">{t('session.panelPoppedOut', { name: panelTitle })}</p>
      <Button ref={bringBack} onClick={onBringBack}>
        {t('session.bringBackPanel')}
      </Button>
      <Button variant="link" onClick={onFocusPopout}>
        {t('session.focusPopoutWindow')}
      </Button>
    </div>
  )
}
