import { CaptionsIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'

// Live captions plug in here; until they do, the panel says they are not available.
export function CaptionsPanelSeam() {
  const { t } = useTranslation()
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center text-sm text-muted-foreground" data-seam="live-captions">
      <CaptionsIcon aria-hidden="true" className="size-8" />
      <p>{t('recording.captionsUnavailable')}</p>
    </div>
  )
}
