import { CircleHelpIcon } from 'lucide-react'
import { useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import { hasModuleTour, useOnboardingTour } from './onboardingTour'

export interface PageTourButtonProps {
  moduleKey: string
  className?: string
}

/** "Show me around this page": starts the page tour of its module. */
export function PageTourButton({ moduleKey, className }: PageTourButtonProps) {
  const { t } = useTranslation()
  const { running, startModule } = useOnboardingTour()
  const button = useRef<HTMLButtonElement>(null)
  const startedHere = useRef(false)
  // The Enter or Space that ends the tour must not start it again from here.
  const swallowKeyClick = useRef(false)

  useEffect(() => {
    if (running || !startedHere.current) return
    startedHere.current = false
    swallowKeyClick.current = true
    button.current?.focus()
  }, [running])

  if (!hasModuleTour(moduleKey)) return null
  const label = t('onboarding.replayPageTour')
  return (
    <Tooltip delayDuration={300}>
      <TooltipTrigger asChild>
        <button
          ref={button}
          type="button"
          aria-label={label}
          className={cn(
            'flex size-8 items-center justify-center rounded-full text-muted-foreground hover:bg-accent hover:text-foreground focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none',
            className,
          )}
          onKeyDown={(event) => {
            if (!event.repeat) swallowKeyClick.current = false
          }}
          onClick={(event) => {
            if (swallowKeyClick.current && event.detail === 0) {
              swallowKeyClick.current = false
              return
            }
            swallowKeyClick.current = false
            startedHere.current = true
            startModule(moduleKey)
            event.currentTarget.blur()
          }}
        >
          <CircleHelpIcon aria-hidden="true" className="size-4" />
        </button>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  )
}
