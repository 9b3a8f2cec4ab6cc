import { cn } from '../../ui'
import { formatChatTime } from './chatTimes'

export interface ChatBubbleProps {
  /** The reader's own message: at the right, in the primary colour. */
  own: boolean
  /** Who sent it, as the reader calls them. */
  sender: string
  timestamp: number
  text: string
  attributes?: Record<`data-${string}`, string>
}

/** One chat message: its sender and time over its text, shown as text. */
export function ChatBubble({ own, sender, timestamp, text, attributes }: ChatBubbleProps) {
  return (
    <li {...attributes} className={cn('flex flex-col gap-1', own ? 'items-end' : 'items-start')}>
      <span className="text-[0.7rem] text-muted-foreground">
        {sender} · {formatChatTime(timestamp)}
      </span>
      <span
        className={cn(
          'max-w-[88%] rounded-lg px-3 py-2 text-sm break-words whitespace-pre-wrap',
          own ? 'bg-primary text-primary-foreground' : 'bg-muted text-foreground',
        )}
      >
        {text}
      </span>
    </li>
  )
}
