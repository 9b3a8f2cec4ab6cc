// STAND-IN for the study assistant's panel, which another part of the app brings.
import { useTranslation } from 'react-i18next'
import type { TileParts } from '../panels/SessionMosaic'

export function StudyAssistantUnavailable() {
  const { t } = useTranslation()
  return (
    <div className="flex h-full items-center justify-center p-4 text-sm text-muted-foreground" data-standin="assistant">
      {t('session.studyAssistantUnavailable')}
    </div>
  )
}

export function assistantTile(): TileParts {
  return { content: <StudyAssistantUnavailable /> }
}
