import { AudioLinesIcon, CalendarIcon, DownloadIcon, MessageSquareIcon, Settings2Icon, XIcon } from 'lucide-react'
import { useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import {
  Button,
  cn,
  focusRingClass,
  formatDateTime,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Spinner,
  useDateFormat,
} from '../../ui'
import { isAcceptedId } from '../../sessions'
import { requestRoomToken } from '../api/roomTokens'
import { ChatBubble } from '../chat/ChatBubble'
import { useTranscriptDownloads } from '../chat/useTranscriptDownloads'
import { CaptionEditor, type CaptionEditorHandle } from '../editor/CaptionEditor'
import { captionRoomName, isOwnMessage } from '../room/roomLayout'
import { useCaptionRoom } from '../room/useCaptionRoom'
import { useChatDocuments } from '../room/useChatDocuments'
import { Tipped } from '../controls/captionControls'
import { CaptionReviewPlayer } from './CaptionReviewPlayer'
import { useCaptionChatHistory } from './useCaptionChatHistory'
import { useChatRegistry } from '../room/useRegistries'

export interface CaptionReviewViewProps {
  title: string
  createdAt: string | null
  audioUrl: string | null
  audioUploadId?: string | null
  /** The recording's length as the server keeps it. */
  durationMs: number | null
  collabServerUrl: string | null
  sessionId: string
  /** The signed-in captioner's user id: its messages are those under it. */
  ownId: string | null
  loading: boolean
  error: string | null
  onBack: () => void
}

const entryButton = cn(
  'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-muted [&_svg]:size-4',
  focusRingClass,
)

/** A submitted live session: its details, its audio, its transcript read-only and its chats. */
export function CaptionReviewView(props: CaptionReviewViewProps) {
  const { t } = useTranslation()
  const dateFormat = useDateFormat()
  const { sessionId } = props
  // The room and its chats are joined only once the session has loaded; an id no session can
  // have names no room.
  const joinable = !props.loading && props.error === null && isAcceptedId(sessionId)
  const room = useCaptionRoom({
    serverUrl: props.collabServerUrl,
    sessionId,
    role: 'captioner',
    token: async () => (await requestRoomToken(captionRoomName(sessionId))).token,
    enabled: joinable,
  })
  const channelIds = useChatRegistry(room.ydoc).map((channel) => channel.uuid)
  const chats = useChatDocuments({
    serverUrl: props.collabServerUrl,
    sessionId,
    guestIds: channelIds,
    tokenFor: async (name) => (await requestRoomToken(name)).token,
    enabled: joinable,
  })
  const { allMessages, guests } = useCaptionChatHistory(room.ydoc, chats)
  const [chatOpen, setChatOpen] = useState(false)
  const [filter, setFilter] = useState<string | null>(null)
  const editorRef = useRef<CaptionEditorHandle | null>(null)
  const downloads = useTranscriptDownloads(editorRef, sessionId)
  const shown = filter ? allMessages.filter((message) => message.channelUuid === filter) : allMessages

  if (props.loading)
    return (
      <div className="flex h-full items-center justify-center">
        <Spinner className="size-8" />
      </div>
    )
  if (props.error !== null)
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 px-6 text-center">
        <h1 className="text-lg font-semibold">{t('captioner.review.couldNotLoad')}</h1>
        <p className="text-sm text-muted-foreground">{props.error}</p>
        <Button onClick={props.onBack}>{t('captioner.review.backToDashboard')}</Button>
      </div>
    )

  return (
    <div className="flex h-full min-h-0 flex-col" data-caption-review="">
      <CaptionReviewPlayer
        title={props.title}
        audioUrl={props.audioUrl}
        audioUploadId={props.audioUploadId ?? null}
        knownDurationMs={props.durationMs}
        onBack={props.onBack}
        chatOpen={chatOpen}
        messageCount={allMessages.length}
        onChatToggle={() => setChatOpen((open) => !open)}
      />
      <div className="flex min-h-0 flex-1">
        <aside className="w-64 shrink-0 overflow-y-auto border-r border-border p-4 min-[1281px]:w-72">
          <p className="text-xs text-muted-foreground">{t('captioner.review.sessionTitle')}</p>
          <p className="font-bold break-words">{props.title}</p>
          <hr className="my-3 border-border" />
          <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
            <AudioLinesIcon aria-hidden="true" className="size-3.5" />
            {t('captioner.review.sessionType')}
          </p>
          <p className="text-sm">{t('captioner.review.sessionTypeLive')}</p>
          {props.createdAt && (
            <>
              <p className="mt-3 flex items-center gap-1.5 text-xs text-muted-foreground">
                <CalendarIcon aria-hidden="true" className="size-3.5" />
                {t('captioner.review.created')}
              </p>
              <p className="text-sm">{formatDateTime(props.createdAt, dateFormat)}</p>
            </>
          )}
        </aside>
        <section className="flex min-h-0 min-w-0 flex-1 flex-col">
          <div className="flex h-10 shrink-0 items-center justify-between border-b border-border px-4">
            <span className="text-sm font-medium">{t('captioner.review.transcript')}</span>
            <Popover>
              <Tipped tip={t('captioner.review.transcriptOptions')}>
                <PopoverTrigger asChild>
                  <button
                    type="button"
                    aria-label={t('captioner.review.transcriptOptions')}
                    className={cn(
                      'inline-flex size-8 items-center justify-center rounded-md hover:bg-muted',
                      focusRingClass,
                    )}
                  >
                    <Settings2Icon aria-hidden="true" className="size-4" />
                  </button>
                </PopoverTrigger>
              </Tipped>
              <PopoverContent side="bottom" align="end" className="w-48 gap-0.5 p-1">
                <button type="button" className={entryButton} onClick={downloads.onDownloadPdf}>
                  <DownloadIcon aria-hidden="true" />
                  {t('captioner.review.downloadPdf')}
                </button>
                <button type="button" className={entryButton} onClick={downloads.onDownloadDocx}>
                  <DownloadIcon aria-hidden="true" />
                  {t('captioner.review.downloadWord')}
                </button>
              </PopoverContent>
            </Popover>
          </div>
          <CaptionEditor ref={editorRef} ydoc={room.ydoc} editable={false} className="min-h-0 flex-1 px-6 py-4" />
        </section>
        {chatOpen && (
          <aside className="flex w-80 shrink-0 flex-col border-l border-border" data-session-chat="">
            <header className="flex items-center gap-2 border-b border-border px-3 py-2">
              <MessageSquareIcon aria-hidden="true" className="size-4 text-muted-foreground" />
              <h2 className="flex-1 text-sm font-medium">{t('captioner.review.sessionChat')}</h2>
              <button
                type="button"
                aria-label={t('captioner.closeChat')}
                onClick={() => setChatOpen(false)}
                className={cn(
                  'inline-flex size-8 items-center justify-center rounded-md hover:bg-muted',
                  focusRingClass,
                )}
              >
                <XIcon aria-hidden="true" className="size-4" />
              </button>
            </header>
            {guests.length > 1 && (
              <div className="flex flex-wrap gap-1.5 border-b border-border p-2" role="group">
                {[{ uuid: null, name: t('captioner.review.allGuests') }, ...guests].map((guest) => (
                  <button
                    key={guest.uuid ?? 'all'}
                    type="button"
                    aria-pressed={filter === guest.uuid}
                    onClick={() => setFilter(guest.uuid)}
                    className={cn(
                      'max-w-32 truncate rounded-full border border-border px-2.5 py-0.5 text-xs aria-pressed:bg-primary aria-pressed:text-primary-foreground',
                      focusRingClass,
                    )}
                  >
                    {guest.name}
                  </button>
                ))}
              </div>
            )}
            <div className="min-h-0 flex-1 overflow-y-auto p-3">
              {shown.length === 0 ? (
                <p className="text-center text-sm text-muted-foreground">{t('captioner.review.noMessages')}</p>
              ) : (
                <ol className="flex flex-col gap-3">
                  {shown.map((message) => {
                    const mine = isOwnMessage(message, props.ownId)
                    return (
                      <ChatBubble
                        key={`${message.channelUuid}:${message.id}`}
                        own={mine}
                        sender={mine ? t('captioner.review.you') : message.senderName}
                        timestamp={message.timestamp}
                        text={message.text}
                        attributes={{ 'data-history-message': message.channelUuid }}
                      />
                    )
                  })}
                </ol>
              )}
            </div>
            <footer className="border-t border-border p-3 text-center text-sm text-muted-foreground">
              {t('captioner.sessionEnded')}
            </footer>
          </aside>
        )}
      </div>
    </div>
  )
}
