import { useTranslation } from 'react-i18next'
import type { InstructorPhase } from '../../core/records'

/** The phase of the podium page, for screen readers only. */
export function PodiumPhaseAnnouncer({ phase, loadingMessage }: { phase: InstructorPhase; loadingMessage?: string }) {
  const { t } = useTranslation()
  const text = t(`podium.phases.${phase}`)
  return (
    <div className="sr-only" role="status" aria-live="polite">
      {loadingMessage ? `${text}: ${loadingMessage}` : text}
    </div>
  )
}
