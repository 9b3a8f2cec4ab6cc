import {
  ChevronsDownIcon,
  CirclePauseIcon,
  MessageSquareIcon,
  Minimize2Icon,
  SlidersHorizontalIcon,
} from 'lucide-react'
import type { ReactElement, ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { captionerFontSizes } from '../../captions'
import {
  cn,
  focusRingClass,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../ui'
import { badgeText } from '../chat/GuestChatsPanel'
import type { CaptionFontSize } from '../chat/useCaptionDisplayPrefs'

// The controls the captioner's and the guests' caption screens share.

export const headerButton = cn(
  'inline-flex h-8 shrink-0 items-center justify-center gap-1.5 rounded-md border border-border px-2.5 text-sm hover:bg-muted disabled:opacity-50 [&_svg]:size-4',
  focusRingClass,
)

/** A control with its tooltip, below it unless told otherwise, after 400 ms. */
export function Tipped({
  tip,
  children,
  offset = 8,
  side = 'bottom',
}: {
  tip: string
  children: ReactElement
  offset?: number
  side?: 'top' | 'bottom' | 'left'
}) {
  return (
    <Tooltip delayDuration={400}>
      <TooltipTrigger asChild>{children}</TooltipTrigger>
      <TooltipContent side={side} sideOffset={offset}>
        {tip}
      </TooltipContent>
    </Tooltip>
  )
}

export function FontSizeButtons({
  fontSize,
  setFontSize,
}: {
  fontSize: CaptionFontSize
  setFontSize: (size: CaptionFontSize) => void
}) {
  const { t } = useTranslation()
  const letterSizes = ['0.875rem', '1rem', '1.125rem']
  return (
    <div role="group" aria-label={t('captioner.fontSizeAriaLabel')} className="flex">
      {captionerFontSizes.map((size, index) => (
        <Tipped key={size.sizeClass} tip={t(size.titleKey)} offset={4}>
          <button
            type="button"
            aria-label={t(size.titleKey)}
            aria-pressed={fontSize === size.sizeClass}
            onClick={() => setFontSize(size.sizeClass)}
            className={cn(
              'flex h-8 flex-1 items-center justify-center border border-border first:rounded-l-md last:rounded-r-md aria-pressed:bg-primary aria-pressed:text-primary-foreground',
              focusRingClass,
            )}
          >
            <span aria-hidden="true" style={{ fontSize: letterSizes[index] }}>
              {size.label}
            </span>
          </button>
        </Tipped>
      ))}
    </div>
  )
}

export function AutoScrollButton({
  autoScroll,
  toggleAutoScroll,
}: {
  autoScroll: boolean
  toggleAutoScroll: () => void
}) {
  const { t } = useTranslation()
  const Icon = autoScroll ? ChevronsDownIcon : CirclePauseIcon
  return (
    <button
      type="button"
      aria-pressed={autoScroll}
      onClick={toggleAutoScroll}
      className={cn(
        'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-sm hover:bg-muted aria-pressed:bg-primary/10 [&_svg]:size-4',
        focusRingClass,
      )}
    >
      <Icon aria-hidden="true" />
      <span className="flex-1 text-left">{t('captioner.autoScroll')}</span>
      <span className="text-xs text-muted-foreground">
        {autoScroll ? t('captioner.autoScrollOn') : t('captioner.autoScrollOff')}
      </span>
    </button>
  )
}

export const headerDivider = <span aria-hidden="true" className="h-6 w-px bg-border" />

/** The chat button with its unread count. */
export function ChatToggleButton({
  open,
  unread,
  tooltip,
  onToggle,
  disabled = false,
}: {
  open: boolean
  unread: number
  tooltip: string
  onToggle: () => void
  disabled?: boolean
}) {
  const { t } = useTranslation()
  return (
    <Tipped tip={tooltip}>
      <button
        type="button"
        aria-label={open ? t('captioner.closeChat') : t('captioner.openChat')}
        aria-pressed={open}
        disabled={disabled}
        onClick={onToggle}
        className={cn(headerButton, 'relative w-8 px-0 aria-pressed:bg-primary aria-pressed:text-primary-foreground')}
      >
        <MessageSquareIcon aria-hidden="true" />
        {unread > 0 && (
          <span
            data-unread-badge=""
            className="absolute -top-1.5 -right-1.5 min-w-4 rounded-full bg-destructive px-1 text-[0.65rem] leading-4 text-white"
          >
            {badgeText(unread, 9)}
          </span>
        )}
      </button>
    </Tipped>
  )
}

/** The settings button and its popover of display choices. */
export function SettingsPopover({ width, children }: { width: string; children: ReactNode }) {
  const { t } = useTranslation()
  return (
    <Popover>
      <Tipped tip={t('captioner.settings')}>
        <PopoverTrigger asChild>
          <button type="button" aria-label={t('captioner.settings')} className={cn(headerButton, 'w-8 px-0')}>
            <SlidersHorizontalIcon aria-hidden="true" />
          </button>
        </PopoverTrigger>
      </Tipped>
      <PopoverContent side="bottom" align="end" sideOffset={8} className={cn('gap-2 p-2', width)}>
        {children}
      </PopoverContent>
    </Popover>
  )
}

/** The transcript over the whole window, with a bar to leave it. */
export function PresentationLayer({
  title,
  exitText,
  exitTooltip,
  onExit,
  children,
}: {
  title: string
  exitText: string
  exitTooltip: string
  onExit: () => void
  children: ReactNode
}) {
  const { t } = useTranslation()
  return (
    <div
      role="dialog"
      aria-label={t('captioner.presentationModeLabel')}
      className="fixed inset-0 z-50 flex flex-col bg-background"
    >
      <div className="flex items-center justify-between border-b border-border px-6 py-3">
        <span className="truncate text-sm font-medium">{title}</span>
        <Tipped tip={exitTooltip}>
          <button
            type="button"
            aria-label={t('captioner.exitPresentationModeAriaLabel')}
            onClick={onExit}
            className={headerButton}
          >
            <Minimize2Icon aria-hidden="true" />
            {exitText}
          </button>
        </Tipped>
      </div>
      {children}
    </div>
  )
}
