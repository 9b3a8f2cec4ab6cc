import { ExternalLinkIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'

/** A tile's button that moves its panel into a window of its own. */
export function PopOutButton({
  panelId,
  panelTitle,
  onPopOut,
}: {
  panelId: string
  panelTitle: string
  onPopOut: (id: string) => void
}) {
  const { t } = useTranslation()
  const label = t('session.popOutPanelNamed', { name: panelTitle })
  return (
    <button
      type="button"
      className="inline-flex size-7 items-center justify-center rounded-md hover:bg-accent"
      data-testid={`panel-popout-${panelId}`}
      aria-label={label}
      title={label}
      onClick={() => onPopOut(panelId)}
    >
      <ExternalLinkIcon className="size-4" aria-hidden="true" />
    </button>
  )
}
