import { createContext, useContext, useEffect, useMemo, useRef, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { ACTIONS, EVENTS, Joyride, STATUS, type EventData, type Step } from 'react-joyride'
import { createLogger } from '../../core/logger'
import { focusMainContent, themeTokens } from '../../ui'
import { OnboardingTourTooltip, TourTooltipActionsContext, type TourTooltipStepData } from './OnboardingTourTooltip'
import { matchTourRoute, stepsInEffect, type TourConditions, type TourStep } from './tourSteps'

export { findTourModule, hasModuleTour } from './tourSteps'

const log = createLogger('OnboardingTour')

export interface OnboardingTourContext {
  running: boolean
  startModule: (module: string) => void
}

const TourContext = createContext<OnboardingTourContext>({ running: false, startModule: () => {} })

export function OnboardingTourProvider({ value, children }: { value: OnboardingTourContext; children: ReactNode }) {
  return <TourContext.Provider value={value}>{children}</TourContext.Provider>
}

export function useOnboardingTour(): OnboardingTourContext {
  return useContext(TourContext)
}

export interface OnboardingTourProps {
  run: boolean
  stepIndex: number
  pathname: string
  moduleRoute: string | null
  conditions: TourConditions
  onFinish: () => void
  onAdvance: () => void
  onBack: () => void
}

// How long an action step waits before its element takes the keyboard.
export const actionFocusDelayMs = 400
const focusRetryMs = 200
const focusAttempts = 20

const waitsForAction = (step: TourStep | undefined) => step?.advanceOn !== undefined && step.advanceOn !== 'next-button'

const focusableInside =
  'button:not([disabled]), a[href], input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])'

/** The element itself when it takes focus, else the first control inside it. */
function focusTarget(element: HTMLElement): HTMLElement | null {
  if (element.matches(focusableInside)) return element
  return element.querySelector<HTMLElement>(focusableInside)
}

/** While the tour runs: the body's mark, and nothing on the page can be dragged. */
function useRunningSideEffects(run: boolean): void {
  useEffect(() => {
    if (!run) return
    document.body.setAttribute('data-tour-active', 'true')
    const cancelDrag = (event: DragEvent) => event.preventDefault()
    document.addEventListener('dragstart', cancelDrag, true)
    return () => {
      document.body.removeAttribute('data-tour-active')
      document.removeEventListener('dragstart', cancelDrag, true)
      // Once the overlay has gone, the keyboard starts on the page's content again.
      setTimeout(() => {
        const active = document.activeElement
        if (active === null || active === document.body) focusMainContent()
      }, 0)
    }
  }, [run])
}

/** The tour's overlay and tooltip over the page; it never moves the step by itself. */
export function OnboardingTour({
  run,
  stepIndex,
  pathname,
  moduleRoute,
  conditions,
  onFinish,
  onAdvance,
  onBack,
}: OnboardingTourProps) {
  const { t } = useTranslation()
  const tourSteps = useMemo(() => stepsInEffect(moduleRoute, conditions), [moduleRoute, conditions])
  const current = tourSteps[stepIndex]
  const visible = run && current !== undefined && matchTourRoute(current.route, pathname)
  const latest = useRef({ onFinish, stepIndex })
  latest.current = { onFinish, stepIndex }

  useRunningSideEffects(run)
  const actions = useMemo(() => ({ onFinish, onAdvance, onBack }), [onFinish, onAdvance, onBack])

  // An action step hands the keyboard to its element, so Enter or Space does what the step asks.
  // A dialog that is still closing may take the focus back, so it is handed over until it lands.
  useEffect(() => {
    if (!visible || !waitsForAction(current) || current?.target === 'body') return
    let attempts = 0
    let timer: ReturnType<typeof setTimeout>
    const hand = () => {
      const element = current ? document.querySelector<HTMLElement>(current.target) : null
      const focusable = element ? focusTarget(element) : null
      focusable?.focus()
      attempts += 1
      const landed = element !== null && element.contains(document.activeElement)
      if (!landed && attempts < focusAttempts) timer = setTimeout(hand, focusRetryMs)
    }
    timer = setTimeout(hand, actionFocusDelayMs)
    return () => clearTimeout(timer)
  }, [visible, current])

  const steps = useMemo<Step[]>(
    () =>
      tourSteps.map((step) => ({
        id: step.id,
        target: step.target,
        placement: step.placement,
        title: t(`onboarding.${step.titleKey}` as never),
        content: t(`onboarding.${step.bodyKey}` as never),
        data: { waitsForAction: waitsForAction(step) } satisfies TourTooltipStepData,
        // A step that asks the user to press its element lets it be pressed; the others keep the page still.
        blockTargetInteraction: !waitsForAction(step),
      })),
    [tourSteps, t],
  )

  const onEvent = (data: EventData) => {
    const finish = latest.current.onFinish
    if (data.type === EVENTS.TARGET_NOT_FOUND) {
      log.warn(`Tour target not found at step ${data.index} - ending tour to avoid a stuck overlay.`)
      finish()
      return
    }
    if (data.type === EVENTS.TOUR_END && (data.status === STATUS.FINISHED || data.status === STATUS.SKIPPED)) {
      finish()
      return
    }
    if (data.type === EVENTS.STEP_AFTER && (data.action === ACTIONS.CLOSE || data.action === ACTIONS.SKIP)) finish()
  }

  if (steps.length === 0) return null
  return (
    <TourTooltipActionsContext.Provider value={actions}>
      <Joyride
        steps={steps}
        run={visible}
        stepIndex={Math.min(stepIndex, steps.length - 1)}
        continuous
        scrollToFirstStep
        onEvent={onEvent}
        tooltipComponent={OnboardingTourTooltip}
        locale={{
          back: t('onboarding.controls.back'),
          close: t('onboarding.controls.close'),
          last: t('onboarding.controls.finish'),
          next: t('onboarding.controls.next'),
          skip: t('onboarding.controls.skip'),
        }}
        options={{
          skipBeacon: true,
          buttons: ['back', 'primary', 'skip'],
          zIndex: 10_000,
          overlayColor: 'rgba(0, 0, 0, 0.65)',
          primaryColor: themeTokens.color.primary,
          arrowColor: themeTokens.color.card,
          overlayClickAction: false,
          blockTargetInteraction: true,
        }}
      />
    </TourTooltipActionsContext.Provider>
  )
}
