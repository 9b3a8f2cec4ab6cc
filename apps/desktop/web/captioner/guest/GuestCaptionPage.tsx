import { MessageSquareIcon } from 'lucide-react'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass } from '../../ui'
import { CaptionChatPanel } from '../chat/CaptionChatPanel'
import { useCaptionChat } from '../chat/useCaptionChat'
import { CaptionEditor } from '../editor/CaptionEditor'
import { sessionMetaMap } from '../room/roomLayout'
import { useDocumentValue } from '../room/useDocumentValue'
import { useGuestRoom } from './useGuestRoom'

/** The guest link's page: the live captions, read-only, and the guest's chat with the captioner. */
export function GuestCaptionPage({ sessionId }: { sessionId: string }) {
  const { t } = useTranslation()
  const { identity, room, chat } = useGuestRoom(sessionId)
  const { ydoc } = room
  const partial = useDocumentValue(ydoc, () => String(ydoc.getMap(sessionMetaMap).get('partial') ?? ''))
  const { messages, sendMessage } = useCaptionChat(chat, identity.uuid ?? '', 'guest', identity.name)
  const [chatOpen, setChatOpen] = useState(false)
  return (
    <div className="flex h-dvh min-h-0 w-full" data-guest-page="">
      <main className="flex min-h-0 min-w-0 flex-1 flex-col">
        <header className="flex items-center gap-3 border-b border-border px-6 py-3">
          <h1 className="min-w-0 flex-1 truncate text-lg font-semibold">{t('guestCaption.liveCaption')}</h1>
          <span className="text-xs text-muted-foreground">
            {room.isConnected ? t('guestCaption.connected') : t('guestCaption.connecting')}
          </span>
          <button
            type="button"
            aria-label={chatOpen ? t('captioner.closeChat') : t('captioner.openChat')}
            aria-pressed={chatOpen}
            onClick={() => setChatOpen((open) => !open)}
            className={cn(
              'inline-flex size-8 items-center justify-center rounded-md border border-border',
              focusRingClass,
            )}
          >
            <MessageSquareIcon aria-hidden="true" className="size-4" />
          </button>
        </header>
        <CaptionEditor
          ydoc={ydoc}
          editable={false}
          className="min-h-0 flex-1 px-6 py-4 text-xl"
          {...(partial ? { partialText: partial } : {})}
        />
      </main>
      {chatOpen && identity.uuid && (
        <aside className="w-80 shrink-0 border-l border-border">
          <CaptionChatPanel
            messages={messages}
            onSend={sendMessage}
            senderRole="guest"
            senderName={identity.name}
            onRename={identity.rename}
            onClose={() => setChatOpen(false)}
          />
        </aside>
      )}
    </div>
  )
}
