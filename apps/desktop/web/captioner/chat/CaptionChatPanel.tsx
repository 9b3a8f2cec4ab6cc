import { ArrowLeftIcon, CheckIcon, MessageSquareIcon, PencilIcon, SendIcon, XIcon } from 'lucide-react'
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass } from '../../ui'
import { isOwnMessage, type CaptionChatMessage, type CaptionRole } from '../room/roomLayout'
import { ChatBubble } from './ChatBubble'

export const maxGuestNameLength = 30
export const maxChatMessageLength = 500

export interface CaptionChatPanelProps {
  messages: CaptionChatMessage[]
  onSend: (text: string) => void
  /** Who the local user is: its messages are those under its id. */
  senderId: string
  senderRole: CaptionRole
  senderName: string
  title?: string
  /** Offered to a guest: its own display name. */
  onRename?: (name: string) => void
  onBack?: () => void
  onClose: () => void
  sessionEnded?: boolean
}

const iconButton = cn(
  'inline-flex size-8 shrink-0 items-center justify-center rounded-md hover:bg-muted [&_svg]:size-4',
  focusRingClass,
)

function RenameControl({ name, onRename }: { name: string; onRename: (name: string) => void }) {
  const { t } = useTranslation()
  const [editing, setEditing] = useState(false)
  const [draft, setDraft] = useState(name)
  const inputRef = useRef<HTMLInputElement>(null)
  useEffect(() => {
    if (editing) inputRef.current?.select()
  }, [editing])
  const confirm = () => {
    const trimmed = draft.trim()
    if (trimmed !== '' && trimmed !== name) onRename(trimmed)
    setEditing(false)
  }
  if (!editing)
    return (
      <div className="flex min-w-0 items-center gap-1">
        <span className="truncate text-sm font-medium">{name}</span>
        <button
          type="button"
          aria-label={t('captioner.chat.renameSelf')}
          className={iconButton}
          onClick={() => {
            setDraft(name)
            setEditing(true)
          }}
        >
          <PencilIcon aria-hidden="true" />
        </button>
      </div>
    )
  return (
    <div className="flex min-w-0 items-center gap-1">
      <input
        ref={inputRef}
        value={draft}
        maxLength={maxGuestNameLength}
        onChange={(event) => setDraft(event.target.value)}
        onBlur={confirm}
        onKeyDown={(event) => {
          if (event.key === 'Enter') confirm()
          if (event.key === 'Escape') {
            event.stopPropagation()
            setEditing(false)
          }
        }}
        className="h-8 min-w-0 flex-1 rounded-md border border-input bg-transparent px-2 text-sm outline-none focus-visible:border-ring"
      />
      <button
        type="button"
        aria-label={t('captioner.chat.confirmName')}
        className={iconButton}
        // Before the field's blur, which would confirm too.
        onMouseDown={(event) => event.preventDefault()}
        onClick={confirm}
      >
        <CheckIcon aria-hidden="true" />
      </button>
    </div>
  )
}

/** One conversation between a guest and the captioner, from either side. Texts show as text, never as markup. */
export function CaptionChatPanel({
  messages,
  onSend,
  senderId,
  senderRole,
  senderName,
  title,
  onRename,
  onBack,
  onClose,
  sessionEnded = false,
}: CaptionChatPanelProps) {
  const { t } = useTranslation()
  const [draft, setDraft] = useState('')
  const endRef = useRef<HTMLDivElement>(null)
  useEffect(() => {
    endRef.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' })
  }, [messages.length])

  const send = () => {
    if (draft.trim() === '') return
    onSend(draft)
    setDraft('')
  }
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey) return
    event.preventDefault()
    send()
  }

  return (
    <section className="flex h-full min-h-0 flex-col" data-chat-panel={senderRole}>
      <header className="flex items-center gap-2 border-b border-border px-3 py-2">
        {onBack ? (
          <button type="button" aria-label={t('captioner.chat.backToList')} className={iconButton} onClick={onBack}>
            <ArrowLeftIcon aria-hidden="true" />
          </button>
        ) : (
          <MessageSquareIcon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
        )}
        <div className="min-w-0 flex-1">
          {title !== undefined ? (
            <h2 className="truncate text-sm font-medium">{title}</h2>
          ) : onRename ? (
            <RenameControl name={senderName} onRename={onRename} />
          ) : (
            <h2 className="text-sm font-medium">{t('captioner.chat.defaultTitle')}</h2>
          )}
        </div>
        <button type="button" aria-label={t('captioner.closeChat')} className={iconButton} onClick={onClose}>
          <XIcon aria-hidden="true" />
        </button>
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto px-3 py-3" role="log" aria-live="polite">
        {messages.length === 0 ? (
          <p className="flex h-full items-center justify-center px-4 text-center text-sm text-muted-foreground">
            {senderRole === 'captioner' ? t('captioner.chat.noMessagesGuest') : t('captioner.chat.noMessagesForGuest')}
          </p>
        ) : (
          <ol className="flex flex-col gap-3">
            {messages.map((message) => {
              const own = isOwnMessage(message, senderId)
              return (
                <ChatBubble
                  key={message.id}
                  own={own}
                  sender={own ? t('captioner.chat.you') : message.senderName}
                  timestamp={message.timestamp}
                  text={message.text}
                  attributes={{ 'data-chat-message': own ? 'own' : 'other' }}
                />
              )
            })}
          </ol>
        )}
        <div ref={endRef} />
      </div>
      <footer className="border-t border-border p-3">
        {sessionEnded ? (
          <p className="text-center text-sm text-muted-foreground">{t('captioner.sessionEnded')}</p>
        ) : (
          <div className="flex items-end gap-2">
            <textarea
              value={draft}
              rows={1}
              maxLength={maxChatMessageLength}
              placeholder={t('captioner.chat.typePlaceholder')}
              onChange={(event) => setDraft(event.target.value)}
              onKeyDown={onKeyDown}
              className="max-h-32 min-h-9 flex-1 resize-none rounded-md border border-input bg-transparent px-3 py-2 text-sm outline-none focus-visible:border-ring"
            />
            <button
              type="button"
              aria-label={t('captioner.chat.sendMessage')}
              disabled={draft.trim() === ''}
              onClick={send}
              className={cn(
                iconButton,
                'size-9 bg-primary text-primary-foreground hover:bg-primary/90 disabled:opacity-40',
              )}
            >
              <SendIcon aria-hidden="true" />
            </button>
          </div>
        )}
      </footer>
    </section>
  )
}
