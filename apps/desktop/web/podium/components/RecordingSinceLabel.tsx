import { useTranslation } from 'react-i18next'
import { formatElapsedSince } from '../lib/elapsedSince'
import { elapsedLabelRefreshMs, useNow } from '../lib/useNow'

/** "Started … ago" under a busy podium; nothing for an unreadable date. */
export function RecordingSinceLabel({ startedAt }: { startedAt: string | null | undefined }) {
  const { t } = useTranslation()
  const label = formatElapsedSince(startedAt, useNow(elapsedLabelRefreshMs))
  if (!label) return null
  return (
    <span className="block text-xs text-muted-foreground">
      {t('podium.cameraList.recordingSince', { duration: label })}
    </span>
  )
}
