// STAND-INS for panels other parts of the app bring: the study assistant, the video with its
// captions, the quiz, the document viewer and the session details. Each shows where it goes.
import { useTranslation } from 'react-i18next'
import type { QuizItem } from '../../core/records'

function StandIn({ name, children }: { name: string; children?: React.ReactNode }) {
  return (
    <div className="flex h-full items-center justify-center p-4 text-sm text-muted-foreground" data-standin={name}>
      {children}
    </div>
  )
}

export function StudyAssistantUnavailable() {
  const { t } = useTranslation()
  return <StandIn name="assistant">{t('session.studyAssistantUnavailable')}</StandIn>
}

export function CaptionedVideoPanel({ mediaElement }: { mediaElement: HTMLMediaElement | null }) {
  return <StandIn name="video">{mediaElement ? 'Video' : null}</StandIn>
}

export function QuizPanel({ items }: { items: QuizItem[] }) {
  return <StandIn name="quiz">{items.length}</StandIn>
}

export function DocumentPanel({ pdfUrl }: { pdfUrl: string | null }) {
  if (!pdfUrl) return null
  return (
    <StandIn name="document">
      <a href={pdfUrl} target="_blank" rel="noreferrer">
        Document
      </a>
    </StandIn>
  )
}
