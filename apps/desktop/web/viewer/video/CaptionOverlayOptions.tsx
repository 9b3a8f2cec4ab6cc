import { CaptionsIcon, CaptionsOffIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import {
  captionPositionOptions,
  captionSizeOptions,
  cn,
  focusRingClass,
  Label,
  Popover,
  PopoverContent,
  Switch,
  TooltipPopoverTrigger,
  TooltipProvider,
} from '../../ui'
import type { CaptionFontSize, CaptionPosition } from '../layout/savedLayout'

export interface CaptionOverlayOptionsProps {
  showCaptionOverlay: boolean
  captionFontSize: CaptionFontSize
  captionPosition: CaptionPosition
  onToggle: () => void
  onFontSizeChange: (size: CaptionFontSize) => void
  onPositionChange: (position: CaptionPosition) => void
  /** Placed after the options button. */
  closeButton?: ReactNode
}

const choiceClass = cn(
  'flex-1 rounded-md border px-2 py-1 text-xs font-medium hover:bg-muted aria-pressed:border-primary aria-pressed:bg-primary/15',
  focusRingClass,
)

/** A row of buttons, the current one pressed. */
function ChoiceGroup<V extends string>(props: {
  heading: string
  choices: { value: V; text: string; label: string }[]
  current: V
  onChoose: (value: V) => void
}) {
  return (
    <section className="flex flex-col gap-2">
      <h3 className="text-xs font-semibold">{props.heading}</h3>
      <div className="flex gap-1">
        {props.choices.map((choice) => (
          <button
            key={choice.value}
            type="button"
            className={choiceClass}
            aria-label={choice.label}
            aria-pressed={props.current === choice.value}
            onClick={() => props.onChoose(choice.value)}
          >
            {choice.text}
          </button>
        ))}
      </div>
    </section>
  )
}

/** The video tile's caption switch, size and position. */
export function CaptionOverlayOptions(props: CaptionOverlayOptionsProps) {
  const { t } = useTranslation()
  const label = t('session.captionOverlayOptions')
  const Icon = props.showCaptionOverlay ? CaptionsIcon : CaptionsOffIcon
  return (
    <TooltipProvider delayDuration={300}>
      <Popover>
        <TooltipPopoverTrigger tooltip={label}>
          <button
            type="button"
            aria-label={label}
            data-testid="caption-options"
            className={cn('inline-flex size-7 items-center justify-center rounded-md hover:bg-accent', focusRingClass)}
          >
            <Icon className="size-4" aria-hidden="true" />
          </button>
        </TooltipPopoverTrigger>
        <PopoverContent side="bottom" align="end" className="w-60 gap-3">
          <section className="flex flex-col gap-2">
            <h3 className="text-xs font-semibold">{t('session.displayOptions')}</h3>
            <div className="flex items-center justify-between gap-4">
              <Label htmlFor="caption-overlay-switch">{t('session.showCaptionOverlay')}</Label>
              <Switch id="caption-overlay-switch" checked={props.showCaptionOverlay} onCheckedChange={props.onToggle} />
            </div>
          </section>
          <ChoiceGroup
            heading={t('session.captionSize')}
            choices={captionSizeOptions.map((option) => ({
              value: option.value,
              text: option.label,
              label: t(option.ariaLabelKey),
            }))}
            current={props.captionFontSize}
            onChoose={props.onFontSizeChange}
          />
          <ChoiceGroup
            heading={t('session.captionPosition')}
            choices={captionPositionOptions.map((option) => ({
              value: option.value,
              text: t(option.labelKey),
              label: t(option.ariaLabelKey),
            }))}
            current={props.captionPosition}
            onChoose={props.onPositionChange}
          />
        </PopoverContent>
      </Popover>
      {props.closeButton}
    </TooltipProvider>
  )
}
