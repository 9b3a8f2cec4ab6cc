import { createContext, useContext, useEffect, useId, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import type { TooltipRenderProps } from 'react-joyride'
import { Button } from '../../ui'

export interface TourTooltipStepData {
  waitsForAction: boolean
}

export interface TourTooltipActions {
  onFinish: () => void
  onAdvance: () => void
  onBack: () => void
}

export const TourTooltipActionsContext = createContext<TourTooltipActions>({
  onFinish: () => {},
  onAdvance: () => {},
  onBack: () => {},
})

/** The card beside each step: progress, title, body, and the way on. */
export function OnboardingTourTooltip({ index, size, step, isLastStep, tooltipProps }: TooltipRenderProps) {
  const { t } = useTranslation()
  const { onFinish, onAdvance, onBack } = useContext(TourTooltipActionsContext)
  const titleId = useId()
  const bodyId = useId()
  const card = useRef<HTMLDivElement>(null)
  const waiting = Boolean((step.data as TourTooltipStepData | undefined)?.waitsForAction)
  const progress = t('onboarding.controls.progress', { current: index + 1, total: size })

  // A step without an action to wait for takes the keyboard itself.
  useEffect(() => {
    if (!waiting) card.current?.focus()
  }, [index, waiting])

  return (
    <div
      {...tooltipProps}
      ref={card}
      role="dialog"
      tabIndex={-1}
      aria-labelledby={titleId}
      aria-describedby={step.content ? bodyId : undefined}
      data-tour-tooltip={step.id}
      className="flex max-w-sm flex-col gap-3 rounded-xl bg-card p-4 text-card-foreground shadow-xl outline-none"
    >
      <span aria-hidden="true" className="text-xs text-muted-foreground">
        {progress}
      </span>
      <h2 id={titleId} className="text-base font-semibold">
        {step.title}
      </h2>
      {step.content && (
        <p id={bodyId} className="text-sm text-muted-foreground">
          {step.content}
        </p>
      )}
      <div
        role="progressbar"
        aria-label={progress}
        aria-valuemin={1}
        aria-valuemax={size}
        aria-valuenow={index + 1}
        className="h-1 w-full overflow-hidden rounded-full bg-muted"
      >
        <div className="h-full bg-primary" style={{ width: `${((index + 1) / size) * 100}%` }} />
      </div>
      <div className="flex items-center gap-2">
        <Button variant="ghost" size="sm" onClick={onFinish}>
          {t('onboarding.controls.skip')}
        </Button>
        <span className="ml-auto" />
        {index > 0 && (
          <Button variant="outline" size="sm" onClick={onBack}>
            {t('onboarding.controls.back')}
          </Button>
        )}
        {isLastStep ? (
          <Button size="sm" onClick={onFinish}>
            {t('onboarding.controls.finish')}
          </Button>
        ) : waiting ? (
          <span className="text-sm text-muted-foreground italic">{t('onboarding.controls.waitingForAction')}</span>
        ) : (
          <Button size="sm" data-action="primary" onClick={onAdvance}>
            {t('onboarding.controls.next')}
          </Button>
        )}
      </div>
    </div>
  )
}
