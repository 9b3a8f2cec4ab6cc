import { useHotkey } from '@tanstack/react-hotkeys'
import { DownloadIcon, UsersIcon } from 'lucide-react'
import { useCallback, useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import type * as Y from 'yjs'
import { useOnboardingTour } from '../../account'
import { cn, Popover, PopoverContent, PopoverTrigger } from '../../ui'
import { CaptionChatPanel } from '../chat/CaptionChatPanel'
import { CaptionDownloadOptions } from '../chat/CaptionDownloadOptions'
import { SessionInfoLine, type CaptionSessionInfo } from '../chat/SessionInfoLine'
import { useCaptionChat } from '../chat/useCaptionChat'
import { useCaptionDisplayPrefs } from '../chat/useCaptionDisplayPrefs'
import { useTranscriptDownloads } from '../chat/useTranscriptDownloads'
import { CaptionEditor, type CaptionEditorHandle } from '../editor/CaptionEditor'
import { captionerPresent, isSessionEnded, presenceCheckMs } from '../room/presence'
import { guestRegistryMap, sessionMetaMap } from '../room/roomLayout'
import { useDocumentValue } from '../room/useDocumentValue'
import {
  ChatToggleButton,
  headerButton,
  headerDivider,
  PresentationLayer,
  SettingsPopover,
  Tipped,
} from '../controls/captionControls'
import { CaptionDisplaySettings } from './CaptionDisplaySettings'
import { guestAutoScrollKey, guestFontSizeKey, useGuestCaptionStyle } from './guestDisplay'

export interface GuestCaptionViewProps {
  sessionId: string
  ydoc: Y.Doc
  isConnected: boolean
  /** The session takes no guests now (not live, not open to guests, or already submitted). */
  unavailable: boolean
  sessionTitle?: string | undefined
  endTime?: string | null | undefined
  sessionInfo?: CaptionSessionInfo | undefined
  guest: { uuid: string | null; name: string; rename: (name: string) => void; clockOffsetMs: number }
  chat: Y.Doc | undefined
}

interface RoomValues {
  partial: string
  ended: boolean
  lastSeen: unknown
  guests: number
}

function readRoom(ydoc: Y.Doc): RoomValues {
  const meta = ydoc.getMap(sessionMetaMap)
  return {
    partial: typeof meta.get('partial') === 'string' ? (meta.get('partial') as string) : '',
    ended: isSessionEnded(meta.get('sessionEnded')),
    lastSeen: meta.get('captionerLastSeen'),
    guests: ydoc.getMap(guestRegistryMap).size,
  }
}

const sameRoom = (a: RoomValues, b: RoomValues) =>
  a.partial === b.partial && a.ended === b.ended && a.lastSeen === b.lastSeen && a.guests === b.guests

type RoomStatus = 'ended' | 'connected' | 'connecting'

const roomStatusKeys = {
  ended: 'captioner.sessionEnded',
  connected: 'guestCaption.connected',
  connecting: 'guestCaption.connecting',
} as const

/** What the header says of the room; null for a session that takes no guests, whose page says so instead. */
export function guestRoomStatus(room: {
  ended: boolean
  unavailable: boolean
  isConnected: boolean
}): RoomStatus | null {
  if (room.ended) return 'ended'
  if (room.unavailable) return null
  return room.isConnected ? 'connected' : 'connecting'
}

/** Draws again every few seconds, so presence lapses without any change in the room. */
function useTicking(intervalMs: number): void {
  const [, setTick] = useState(0)
  useEffect(() => {
    const timer = setInterval(() => setTick((tick) => tick + 1), intervalMs)
    return () => clearInterval(timer)
  }, [intervalMs])
}

/** What a guest sees of a live session: the captions as they come, its chat and its display choices. */
export function GuestCaptionView({
  sessionId,
  ydoc,
  isConnected,
  unavailable,
  sessionTitle,
  endTime,
  sessionInfo,
  guest,
  chat,
}: GuestCaptionViewProps) {
  const { t } = useTranslation()
  const { running: tourRunning } = useOnboardingTour()
  const prefs = useCaptionDisplayPrefs(guestFontSizeKey, guestAutoScrollKey)
  const captionStyle = useGuestCaptionStyle()
  const [presentation, setPresentation] = useState(false)
  const [chatOpen, setChatOpen] = useState(false)
  const [seen, setSeen] = useState(0)
  const editorRef = useRef<CaptionEditorHandle | null>(null)
  const presentationRef = useRef<CaptionEditorHandle | null>(null)
  const room = useDocumentValue(ydoc, () => readRoom(ydoc), sameRoom)
  useTicking(presenceCheckMs)
  // Read at every drawing: each change of the room, and each tick.
  const captionerHere = captionerPresent(room.lastSeen, Date.now() + guest.clockOffsetMs)
  const bookingOver = endTime ? Date.parse(endTime) < Date.now() : false
  const ended = room.ended || bookingOver
  const roomStatus = guestRoomStatus({ ended, unavailable, isConnected })
  const { messages, sendMessage } = useCaptionChat(chat, guest.uuid ?? '', {
    id: guest.uuid ?? '',
    role: 'guest',
    name: guest.name,
  })
  const unread = chatOpen ? 0 : Math.max(0, messages.length - seen)
  const downloads = useTranscriptDownloads(editorRef, sessionId)
  const setChat = (open: boolean) => {
    setChatOpen(open)
    setSeen(messages.length)
  }

  useHotkey('Escape', () => setPresentation(false), { enabled: presentation && !tourRunning, ignoreInputs: false })

  const autoScroll = useRef(prefs.autoScroll)
  autoScroll.current = prefs.autoScroll
  const scrollAreaRef = useRef<HTMLDivElement>(null)
  const scrollToEnd = useCallback(() => {
    const area = scrollAreaRef.current
    area?.scrollTo?.({ top: area.scrollHeight, behavior: 'smooth' })
  }, [])
  const onUpdate = useCallback(() => {
    if (autoScroll.current) scrollToEnd()
  }, [scrollToEnd])
  const onPresentationUpdate = useCallback(() => {
    if (autoScroll.current) presentationRef.current?.scrollToBottom()
  }, [])
  useEffect(() => {
    if (room.partial && prefs.autoScroll) scrollToEnd()
  }, [room.partial, prefs.autoScroll, scrollToEnd])

  const viewerParts: string[] = []
  if (captionerHere) viewerParts.push(t('guestCaption.viewerCaptioner'))
  if (room.guests > 0) viewerParts.push(t('guestCaption.viewerGuests', { count: room.guests }))
  const title = sessionTitle || t('guestCaption.liveCaption')
  const partialText = room.partial ? { partialText: room.partial } : {}

  return (
    <div className="flex h-dvh min-h-0 w-full" data-guest-page="">
      <div className={cn('flex min-h-0 min-w-0 flex-1 flex-col', presentation && 'hidden')}>
        <header className="flex items-center gap-3 border-b border-border px-6 py-3">
          <div className="min-w-0 flex-1">
            <h1 className="truncate text-lg font-semibold">{title}</h1>
            <SessionInfoLine info={sessionInfo} />
          </div>
          {roomStatus !== null && (
            <>
              <span className="flex items-center gap-1.5 text-xs text-muted-foreground" data-room-status={roomStatus}>
                <span
                  aria-hidden="true"
                  className={cn(
                    'size-2 rounded-full',
                    roomStatus === 'connected' ? 'bg-success' : 'bg-muted-foreground/50',
                  )}
                />
                {t(roomStatusKeys[roomStatus])}
              </span>
              {headerDivider}
            </>
          )}
          <Popover>
            <Tipped tip={t('guestCaption.downloadTooltip')}>
              <PopoverTrigger asChild>
                <button type="button" className={headerButton}>
                  <DownloadIcon aria-hidden="true" />
                  {t('guestCaption.download')}
                </button>
              </PopoverTrigger>
            </Tipped>
            <PopoverContent side="bottom" align="end" className="w-44 p-1">
              <CaptionDownloadOptions onPdf={downloads.onDownloadPdf} onDocx={downloads.onDownloadDocx} />
            </PopoverContent>
          </Popover>
          <ChatToggleButton
            open={chatOpen}
            unread={unread}
            tooltip={chatOpen ? t('captioner.closeChat') : t('guestCaption.chatWithCaptioner')}
            onToggle={() => setChat(!chatOpen)}
            disabled={!guest.uuid}
          />
          {headerDivider}
          <SettingsPopover width="w-56">
            <CaptionDisplaySettings
              fontSize={prefs.fontSize}
              setFontSize={prefs.setFontSize}
              autoScroll={prefs.autoScroll}
              toggleAutoScroll={prefs.toggleAutoScroll}
              {...captionStyle}
              onEnterPresentationMode={() => setPresentation(true)}
            />
          </SettingsPopover>
        </header>
        <div ref={scrollAreaRef} className="min-h-0 flex-1 overflow-y-auto px-6 py-4">
          {roomStatus === null && (
            <p className="py-8 text-center text-muted-foreground" data-guest-unavailable="">
              {t('guestCaption.unavailable')}
            </p>
          )}
          {roomStatus === 'connecting' && (
            <p className="py-8 text-center text-muted-foreground">{t('guestCaption.connectingToSession')}</p>
          )}
          <CaptionEditor
            ref={editorRef}
            ydoc={ydoc}
            editable={false}
            className={cn('min-h-full', prefs.fontSize)}
            style={captionStyle.style}
            onUpdate={onUpdate}
            {...partialText}
          />
        </div>
        <footer className="flex items-center justify-between border-t border-border px-6 py-2 text-xs text-muted-foreground">
          <span>{t('guestCaption.brandingLabel')}</span>
          {viewerParts.length > 0 && (
            <span className="flex items-center gap-1.5" data-viewer-line="">
              <UsersIcon aria-hidden="true" className="size-3.5" />
              {`${viewerParts.join(' · ')} ${t('guestCaption.viewerViewing')}`}
            </span>
          )}
        </footer>
      </div>
      {chatOpen && !presentation && guest.uuid && (
        <aside className="w-80 shrink-0 border-l border-border">
          <CaptionChatPanel
            messages={messages}
            onSend={sendMessage}
            senderId={guest.uuid}
            senderRole="guest"
            senderName={guest.name}
            onRename={guest.rename}
            onClose={() => setChat(false)}
            sessionEnded={ended}
          />
        </aside>
      )}
      {presentation && (
        <PresentationLayer
          title={title}
          exitText={t('guestCaption.exitButton')}
          exitTooltip={t('guestCaption.exitPresentationTooltip')}
          onExit={() => setPresentation(false)}
        >
          <CaptionEditor
            ref={presentationRef}
            ydoc={ydoc}
            editable={false}
            className="min-h-0 flex-1 px-10 py-6 text-[3rem] leading-tight"
            style={captionStyle.style}
            onUpdate={onPresentationUpdate}
            {...partialText}
          />
        </PresentationLayer>
      )}
    </div>
  )
}
