import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../ui'
import { acceptTitle, maxTitleLength } from './titleRules'

/** The session title in the header, with its count shown while hovered or focused. */
export function TitleField({ title, onTitleChange }: { title: string; onTitleChange: (title: string) => void }) {
  const { t } = useTranslation()
  const [hovered, setHovered] = useState(false)
  const [focused, setFocused] = useState(false)
  return (
    <div
      className="relative flex min-w-0 flex-1 items-center"
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
    >
      <input
        type="text"
        value={title}
        maxLength={maxTitleLength}
        placeholder={t('recording.sessionTitlePlaceholder')}
        aria-label={t('recording.sessionTitleLabel')}
        onFocus={() => setFocused(true)}
        onBlur={() => setFocused(false)}
        onChange={(event) => onTitleChange(acceptTitle(title, event.target.value))}
        className="w-full min-w-0 truncate rounded-md bg-transparent px-2 py-1 font-heading text-xl font-medium outline-none placeholder:text-muted-foreground focus-visible:ring-2 focus-visible:ring-ring/30"
      />
      <span
        aria-hidden="true"
        className={cn(
          'pointer-events-none ml-2 shrink-0 font-mono text-xs text-muted-foreground',
          hovered || focused ? 'visible' : 'invisible',
        )}
      >
        {String(title.length).padStart(2, '0')}/{maxTitleLength}
      </span>
    </div>
  )
}
