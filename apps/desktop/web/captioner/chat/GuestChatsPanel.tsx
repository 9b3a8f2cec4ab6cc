import { MessageSquareIcon, XIcon } from 'lucide-react'
import { useEffect, useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import type * as Y from 'yjs'
import { cn, focusRingClass } from '../../ui'
import { isOwnMessage } from '../room/roomLayout'
import { useDocumentValue } from '../room/useDocumentValue'
import { useChatRegistry, useGuestRegistry } from '../room/useRegistries'
import { CaptionChatPanel } from './CaptionChatPanel'
import { lastChatMessage, useCaptionChat, useChatMessageCounts } from './useCaptionChat'

/** What the captioner has read of each guest's chat, kept while the captioner page is open. */
export interface ReadCounts {
  counts: ReadonlyMap<string, number>
  markRead: (guestId: string, count: number) => void
}

export function useReadCounts(): ReadCounts {
  const [counts, setCounts] = useState<ReadonlyMap<string, number>>(() => new Map())
  return useMemo(
    () => ({
      counts,
      markRead: (guestId, count) =>
        setCounts((current) => (current.get(guestId) === count ? current : new Map(current).set(guestId, count))),
    }),
    [counts],
  )
}

export const badgeText = (count: number, cap: number): string => (count > cap ? `${cap}+` : String(count))

export interface GuestChatsPanelProps {
  ydoc: Y.Doc
  chats: ReadonlyMap<string, Y.Doc>
  /** The captioner's user id: its messages are those under it. */
  senderId: string
  /** The captioner's name in the chats (the translated "Captioner"). */
  senderName: string
  reads: ReadCounts
  onClose: () => void
}

interface ConversationProps {
  chat: Y.Doc | undefined
  guestUuid: string
  guestName: string
  senderId: string
  senderName: string
  onBack: () => void
  onClose: () => void
  onMessagesChange: (count: number) => void
}

function GuestConversation({
  chat,
  guestUuid,
  guestName,
  senderId,
  senderName,
  onBack,
  onClose,
  onMessagesChange,
}: ConversationProps) {
  const { messages, sendMessage } = useCaptionChat(chat, guestUuid, {
    id: senderId,
    role: 'captioner',
    name: senderName,
  })
  useEffect(() => onMessagesChange(messages.length), [messages.length, onMessagesChange])
  return (
    <CaptionChatPanel
      messages={messages}
      onSend={sendMessage}
      senderId={senderId}
      senderRole="captioner"
      senderName={senderName}
      title={guestName}
      onBack={onBack}
      onClose={onClose}
    />
  )
}

/** The captioner's chats: the guests who wrote, with unread counts, and one conversation at a time. */
export function GuestChatsPanel({ ydoc, chats, senderId, senderName, reads, onClose }: GuestChatsPanelProps) {
  const { t } = useTranslation()
  const channels = useChatRegistry(ydoc)
  const present = new Set(useGuestRegistry(ydoc).map((guest) => guest.uuid))
  const channelIds = useMemo(() => channels.map((channel) => channel.uuid), [channels])
  const counts = useChatMessageCounts(chats, channelIds)
  const lastMessages = useDocumentValue(
    chats,
    () => new Map(channelIds.map((id) => [id, lastChatMessage(chats.get(id), id)])),
    (a, b) => a.size === b.size && [...a].every(([id, message]) => b.get(id)?.id === message?.id),
    channelIds.join('\n'),
  )
  const [openGuest, setOpenGuest] = useState<string | null>(null)
  const open = channels.find((channel) => channel.uuid === openGuest)
  const { markRead } = reads
  const markOpen = useMemo(
    () => (count: number) => {
      if (openGuest) markRead(openGuest, count)
    },
    [openGuest, markRead],
  )

  // A conversation whose channel is gone leaves the list behind.
  useEffect(() => {
    if (openGuest && !open) setOpenGuest(null)
  }, [openGuest, open])

  const unread = (id: string) => Math.max(0, (counts.get(id) ?? 0) - (reads.counts.get(id) ?? 0))
  const total = channels.reduce((sum, channel) => sum + unread(channel.uuid), 0)

  if (open)
    return (
      <GuestConversation
        chat={chats.get(open.uuid)}
        guestUuid={open.uuid}
        guestName={open.name}
        senderId={senderId}
        senderName={senderName}
        onBack={() => setOpenGuest(null)}
        onClose={onClose}
        onMessagesChange={markOpen}
      />
    )

  return (
    <section className="flex h-full min-h-0 flex-col" data-guest-chats="">
      <header className="flex items-center gap-2 border-b border-border px-3 py-2">
        <MessageSquareIcon aria-hidden="true" className="size-4 text-muted-foreground" />
        <h2 className="flex-1 text-sm font-medium">{t('captioner.chat.guestChats')}</h2>
        {total > 0 && (
          <span className="rounded-full bg-primary px-2 text-xs text-primary-foreground" data-unread-total="">
            {badgeText(total, 99)}
          </span>
        )}
        <button
          type="button"
          aria-label={t('captioner.closeChat')}
          onClick={onClose}
          className={cn('inline-flex size-8 items-center justify-center rounded-md hover:bg-muted', focusRingClass)}
        >
          <XIcon aria-hidden="true" className="size-4" />
        </button>
      </header>
      {channels.length === 0 ? (
        <div className="flex flex-1 flex-col items-center justify-center gap-2 px-6 text-center text-sm text-muted-foreground">
          <MessageSquareIcon aria-hidden="true" className="size-6" />
          <p>{t('captioner.chat.noMessages')}</p>
        </div>
      ) : (
        <ul className="min-h-0 flex-1 overflow-y-auto">
          {channels.map((channel) => {
            const last = lastMessages.get(channel.uuid) ?? null
            const count = unread(channel.uuid)
            return (
              <li key={channel.uuid}>
                <button
                  type="button"
                  data-guest-channel={channel.uuid}
                  onClick={() => {
                    markRead(channel.uuid, counts.get(channel.uuid) ?? 0)
                    setOpenGuest(channel.uuid)
                  }}
                  className={cn('flex w-full items-center gap-3 px-3 py-2 text-left hover:bg-muted', focusRingClass)}
                >
                  <span className="relative inline-flex size-8 shrink-0 items-center justify-center rounded-full bg-muted text-sm font-medium">
                    {channel.name.charAt(0).toUpperCase()}
                    {present.has(channel.uuid) && (
                      <span aria-hidden="true" className="absolute right-0 bottom-0 size-2.5 rounded-full bg-success" />
                    )}
                  </span>
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm font-medium">{channel.name}</span>
                    {last && (
                      <span className="block truncate text-xs text-muted-foreground">
                        {isOwnMessage(last, senderId) ? t('captioner.chat.youPrefix') : ''}
                        {last.text}
                      </span>
                    )}
                  </span>
                  {count > 0 && (
                    <span className="rounded-full bg-primary px-1.5 text-xs text-primary-foreground">
                      {badgeText(count, 9)}
                    </span>
                  )}
                </button>
              </li>
            )
          })}
        </ul>
      )}
    </section>
  )
}
