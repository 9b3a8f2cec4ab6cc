import { ChevronDownIcon, CopyIcon, NotebookPenIcon, SparklesIcon } from 'lucide-react'
import { useState, type KeyboardEvent, type ReactNode } from 'react'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import type { QuizItem } from '../../core/records'
import { Button, cn, focusRingClass, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from '../../ui'

export interface QuizPanelProps {
  questions: readonly QuizItem[]
  onAddToNotes?: (item: QuizItem) => void
}

/** Question, a blank line, answer: how a card reads when pasted. */
export const quizCardText = (item: QuizItem) => `${item.question}\n\n${item.answer}`

function IconAction({ label, onClick, children }: { label: string; onClick: () => void; children: ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          type="button"
          aria-label={label}
          onClick={onClick}
          className={cn(
            'inline-flex size-8 items-center justify-center rounded-md hover:bg-muted [&_svg]:size-4',
            focusRingClass,
          )}
        >
          {children}
        </button>
      </TooltipTrigger>
      <TooltipContent side="top" sideOffset={4}>
        {label}
      </TooltipContent>
    </Tooltip>
  )
}

/** The session's quiz as flashcards, one at a time. */
export function QuizPanel({ questions, onAddToNotes }: QuizPanelProps) {
  const { t } = useTranslation()
  const [index, setIndex] = useState(0)
  const [answerShown, setAnswerShown] = useState(false)
  const item = questions[index]

  if (!item) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 p-6 text-center" data-testid="quiz-empty">
        <SparklesIcon className="size-8 text-muted-foreground" aria-hidden="true" />
        <p className="font-medium">{t('session.quizEmptyTitle')}</p>
        <p className="text-sm text-muted-foreground">{t('session.quizEmptyBody')}</p>
      </div>
    )
  }

  const goTo = (next: number) => {
    if (next < 0 || next >= questions.length) return
    setIndex(next)
    setAnswerShown(false)
  }
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return
    event.preventDefault()
    goTo(event.key === 'ArrowLeft' ? index - 1 : index + 1)
  }
  const copy = () => {
    if (!navigator.clipboard) return
    navigator.clipboard.writeText(quizCardText(item)).then(
      () => toast.success(t('session.quizCopied')),
      () => toast.error(t('session.quizCopyFailed')),
    )
  }
  const progress = t('session.quizProgress', { current: index + 1, total: questions.length })
  const answerId = `quiz-answer-${index}`

  return (
    <TooltipProvider delayDuration={300}>
      <div className="flex h-full flex-col gap-3 overflow-auto p-4" onKeyDown={onKeyDown} data-testid="quiz-panel">
        <span className="self-start rounded-full bg-muted px-2.5 py-0.5 text-xs font-medium">{progress}</span>
        <p className="sr-only" aria-live="polite">
          {`${progress}. ${item.question}`}
        </p>
        <div className="flex flex-col gap-3 rounded-xl border bg-card p-4">
          <p className="text-lg font-semibold">{item.question}</p>
          <button
            type="button"
            aria-expanded={answerShown}
            aria-controls={answerId}
            onClick={() => setAnswerShown((shown) => !shown)}
            className={cn(
              'inline-flex items-center gap-1 self-start rounded-md px-2 py-1 text-sm font-medium hover:bg-muted',
              focusRingClass,
            )}
          >
            {answerShown ? t('session.quizHideAnswer') : t('session.quizShowAnswer')}
            <ChevronDownIcon
              aria-hidden="true"
              className={cn('size-4 transition-transform', answerShown && 'rotate-180')}
            />
          </button>
          {answerShown && (
            <div id={answerId} className="flex flex-col gap-1">
              <hr className="border-border" />
              <p className="text-xs font-semibold text-muted-foreground">{t('session.quizAnswerLabel')}</p>
              <p>{item.answer}</p>
            </div>
          )}
        </div>
        <div className="flex items-center gap-2">
          <Button size="sm" variant="outline" disabled={index === 0} onClick={() => goTo(index - 1)}>
            {t('session.quizPrevious')}
          </Button>
          <Button size="sm" variant="outline" disabled={index === questions.length - 1} onClick={() => goTo(index + 1)}>
            {t('session.quizNext')}
          </Button>
          <div className="ml-auto flex items-center gap-1">
            <IconAction label={t('session.quizCopyCard')} onClick={copy}>
              <CopyIcon aria-hidden="true" />
            </IconAction>
            {onAddToNotes && (
              <IconAction label={t('session.quizAddToNotes')} onClick={() => onAddToNotes(item)}>
                <NotebookPenIcon aria-hidden="true" />
              </IconAction>
            )}
          </div>
        </div>
      </div>
    </TooltipProvider>
  )
}
