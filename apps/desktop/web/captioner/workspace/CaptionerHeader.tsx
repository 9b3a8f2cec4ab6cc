import {
  CheckIcon,
  ChevronsDownIcon,
  CirclePauseIcon,
  CopyIcon,
  DownloadIcon,
  Maximize2Icon,
  MessageSquareIcon,
  SlidersHorizontalIcon,
} from 'lucide-react'
import type { ReactElement } from 'react'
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
import { CaptionDownloadOptions } from '../chat/CaptionDownloadOptions'
import { SessionInfoLine, type CaptionSessionInfo } from '../chat/SessionInfoLine'
import type { CaptionFontSize } from '../chat/useCaptionDisplayPrefs'

export interface CaptionerHeaderProps {
  sessionTitle?: string | undefined
  sessionInfo?: CaptionSessionInfo | undefined
  isConnected: boolean
  copied: boolean
  /** Null when this build has no address guests can reach. */
  guestUrl: string | null
  onCopyGuestLink: () => void
  chatOpen: boolean
  unreadCount: number
  onChatOpen: () => void
  onChatClose: () => void
  fontSize: CaptionFontSize
  setFontSize: (size: CaptionFontSize) => void
  autoScroll: boolean
  toggleAutoScroll: () => void
  onEnterPresentationMode: () => void
  onDownloadPdf: () => void
  onDownloadDocx: () => void
}

export const headerButton = cn(
  'inline-flex h-8 shrink-0 items-center justify-center gap-1.5 rounded-md border border-border px-2.5 text-sm hover:bg-muted disabled:opacity-50 [&_svg]:size-4',
  focusRingClass,
)

/** A control with its tooltip below it, after 400 ms. */
export function Tipped({ tip, children, offset = 8 }: { tip: string; children: ReactElement; offset?: number }) {
  return (
    <Tooltip delayDuration={400}>
      <TooltipTrigger asChild>{children}</TooltipTrigger>
      <TooltipContent side="bottom" sideOffset={offset}>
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

/** The workspace's top bar: the session, the room's state and the captioner's occasional actions. */
export function CaptionerHeader(props: CaptionerHeaderProps) {
  const { t } = useTranslation()
  const named = Boolean(props.sessionTitle)
  return (
    <header className="flex items-center gap-3 border-b border-border px-6 py-3">
      <div className="min-w-0 flex-1">
        <h1 className="truncate text-lg font-semibold">{named ? props.sessionTitle : t('captioner.title')}</h1>
        <SessionInfoLine info={props.sessionInfo} {...(named ? { fallback: t('captioner.title') } : {})} />
      </div>
      <div className="flex shrink-0 items-center gap-2">
        <span className="flex items-center gap-1.5 text-xs text-muted-foreground" data-room-status="">
          <span
            aria-hidden="true"
            className={cn('size-2 rounded-full', props.isConnected ? 'bg-success' : 'bg-muted-foreground/50')}
          />
          {props.isConnected ? t('captioner.statusSyncing') : t('captioner.statusOffline')}
        </span>
        <span aria-hidden="true" className="h-6 w-px bg-border" />
        <Tipped tip={props.guestUrl ? t('captioner.copyLinkTooltip') : t('captioner.guestLinkUnavailable')}>
          <button
            type="button"
            aria-disabled={props.guestUrl === null}
            onClick={props.guestUrl ? props.onCopyGuestLink : undefined}
            className={cn(headerButton, props.copied && 'border-success text-success')}
          >
            {props.copied ? <CheckIcon aria-hidden="true" /> : <CopyIcon aria-hidden="true" />}
            {props.copied ? t('captioner.copied') : t('captioner.copyGuestLink')}
          </button>
        </Tipped>
        <Popover>
          <PopoverTrigger asChild>
            <button type="button" aria-label={t('captioner.downloadTranscript')} className={headerButton}>
              <DownloadIcon aria-hidden="true" />
              {t('captioner.downloadTranscript')}
            </button>
          </PopoverTrigger>
          <PopoverContent side="bottom" align="end" className="w-44 p-1">
            <CaptionDownloadOptions onPdf={props.onDownloadPdf} onDocx={props.onDownloadDocx} />
          </PopoverContent>
        </Popover>
        <Tipped tip={props.chatOpen ? t('captioner.closeChat') : t('captioner.chatWithGuests')}>
          <button
            type="button"
            aria-label={props.chatOpen ? t('captioner.closeChat') : t('captioner.openChat')}
            aria-pressed={props.chatOpen}
            onClick={props.chatOpen ? props.onChatClose : props.onChatOpen}
            className={cn(
              headerButton,
              'relative w-8 px-0 aria-pressed:bg-primary aria-pressed:text-primary-foreground',
            )}
          >
            <MessageSquareIcon aria-hidden="true" />
            {props.unreadCount > 0 && (
              <span
                data-unread-badge=""
                className="absolute -top-1.5 -right-1.5 min-w-4 rounded-full bg-destructive px-1 text-[0.65rem] leading-4 text-white"
              >
                {badgeText(props.unreadCount, 9)}
              </span>
            )}
          </button>
        </Tipped>
        <span aria-hidden="true" className="h-6 w-px bg-border" />
        <Popover>
          <Tipped tip={t('captioner.settings')}>
            <PopoverTrigger asChild>
              <button type="button" aria-label={t('captioner.settings')} className={cn(headerButton, 'w-8 px-0')}>
                <SlidersHorizontalIcon aria-hidden="true" />
              </button>
            </PopoverTrigger>
          </Tipped>
          <PopoverContent side="bottom" align="end" sideOffset={8} className="w-52 gap-2 p-2">
            <p className="text-xs font-medium text-muted-foreground">{t('captioner.fontSizeAriaLabel')}</p>
            <FontSizeButtons fontSize={props.fontSize} setFontSize={props.setFontSize} />
            <AutoScrollButton autoScroll={props.autoScroll} toggleAutoScroll={props.toggleAutoScroll} />
            <hr className="border-border" />
            <button
              type="button"
              onClick={props.onEnterPresentationMode}
              className={cn(
                'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-sm hover:bg-muted [&_svg]:size-4',
                focusRingClass,
              )}
            >
              <Maximize2Icon aria-hidden="true" />
              {t('captioner.enterPresentationMode')}
            </button>
          </PopoverContent>
        </Popover>
      </div>
    </header>
  )
}
