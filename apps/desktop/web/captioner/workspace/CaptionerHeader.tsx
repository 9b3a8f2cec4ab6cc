import { CheckIcon, CopyIcon, DownloadIcon, Maximize2Icon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass, Popover, PopoverContent, PopoverTrigger } from '../../ui'
import { CaptionDownloadOptions } from '../chat/CaptionDownloadOptions'
import { SessionInfoLine, type CaptionSessionInfo } from '../chat/SessionInfoLine'
import type { CaptionFontSize } from '../chat/useCaptionDisplayPrefs'
import {
  AutoScrollButton,
  ChatToggleButton,
  FontSizeButtons,
  headerButton,
  headerDivider,
  SettingsPopover,
  Tipped,
} from '../controls/captionControls'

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
        {headerDivider}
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
        <ChatToggleButton
          open={props.chatOpen}
          unread={props.unreadCount}
          tooltip={props.chatOpen ? t('captioner.closeChat') : t('captioner.chatWithGuests')}
          onToggle={props.chatOpen ? props.onChatClose : props.onChatOpen}
        />
        {headerDivider}
        <SettingsPopover width="w-52">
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
        </SettingsPopover>
      </div>
    </header>
  )
}
