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
  PopoverTrigger,
  Switch,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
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

const choice = cn('flex-1 rounded-md border px-2 py-1 text-xs font-medium hover:bg-muted aria-pressed:border-primary aria-pressed:bg-primary/15', focusRingClass)

/** The video tile's caption switch, size and position. */
export function CaptionOverlayOptions(props: CaptionOverlayOptionsProps) {
  const { t } = useTranslation()
  const label = t('session.captionOverlayOptions')
  const Icon = props.showCaptionOverlay ? CaptionsIcon : CaptionsOffIcon
  return (
    <TooltipProvider delayDuration={300}>
      <Popover>
        <Tooltip>
          <TooltipTrigger asChild>
            <PopoverTrigger asChild>
              <button
                type="button"
                aria-label={label}
                data-testid="caption-options"
                className={cn('inline-flex size-7 items-center justify-center rounded-md hover:bg-accent', focusRingClass)}
              >
                <Icon className="size-4" aria-hidden="true" />
              </button>
            </PopoverTrigger>
          </TooltipTrigger>
          <TooltipContent side="bottom" sideOffset={4}>
            {label}
          </TooltipContent>
        </Tooltip>
        <PopoverContent side="bottom" align="end" className="w-60 gap-3">
          <section className="flex flex-col gap-2">
            <h3 className="text-xs font-semibold">{t('session.displayOptions')}</h3>
            <div className="flex items-center justify-between gap-4">
              <Label htmlFor="caption-overlay-switch">{t('session.showCaptionOverlay')}</Label>
              <Switch id="caption-overlay-switch" checked={props.showCaptionOverlay} onCheckedChange={props.onToggle} />
            </div>
          </section>
          <section className="flex flex-col gap-2">
            <h3 className="text-xs font-semibold">{t('session.captionSize')}</h3>
            <div className="flex gap-1">
              {captionSizeOptions.map((option) => (
                <button
                  key={option.value}
                  type="button"
                  className={choice}
                  aria-label={t(option.ariaLabelKey)}
                  aria-pressed={props.captionFontSize === option.value}
                  onClick={() => props.onFontSizeChange(option.value)}
                >
                  {option.label}
                </button>
              ))}
            </div>
          </section>
          <section className="flex flex-col gap-2">
            <h3 className="text-xs font-semibold">{t('session.captionPosition')}</h3>
            <div className="flex gap-1">
              {captionPositionOptions.map((option) => (
                <button
                  key={option.value}
                  type="button"
                  className={choice}
                  aria-label={t(option.ariaLabelKey)}
                  aria-pressed={props.captionPosition === option.value}
                  onClick={() => props.onPositionChange(option.value)}
                >
                  {t(option.labelKey)}
                </button>
              ))}
            </div>
          </section>
        </PopoverContent>
      </Popover>
      {props.closeButton}
    </TooltipProvider>
  )
}
