import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'

export const maxTitleLength = 50

/** The session title; the owner presses it to rename. Leaving the field commits, Escape does not. */
export function TitleHeading({ title, onRename }: { title: string; onRename?: (title: string) => Promise<void> }) {
  const { t } = useTranslation()
  const [editing, setEditing] = useState(false)
  const [text, setText] = useState(title)
  const field = useRef<HTMLInputElement>(null)
  const button = useRef<HTMLButtonElement>(null)
  const cancelled = useRef(false)

  useEffect(() => {
    if (!editing) setText(title)
  }, [editing, title])
  useEffect(() => {
    if (editing) field.current?.select()
  }, [editing])

  if (!onRename) {
    return (
      <h1 className="truncate text-lg font-semibold" title={title}>
        {title}
      </h1>
    )
  }

  const finish = () => {
    setEditing(false)
    requestAnimationFrame(() => button.current?.focus())
    if (cancelled.current) {
      cancelled.current = false
      setText(title)
      return
    }
    const trimmed = text.trim()
    if (!trimmed || trimmed === title) {
      setText(title)
      return
    }
    setText(trimmed)
    onRename(trimmed).catch(() => setText(title))
  }

  return (
    <h1 className="min-w-0 truncate text-lg font-semibold">
      {editing ? (
        <input
          ref={field}
          autoFocus
          className="w-full rounded-md border border-input bg-background px-2 py-1"
          aria-label={t('session.editTitle')}
          value={text}
          onChange={(event) => {
            if (event.target.value.length <= maxTitleLength) setText(event.target.value)
          }}
          onBlur={finish}
          onKeyDown={(event) => {
            if (event.key === 'Enter') field.current?.blur()
            if (event.key === 'Escape') {
              cancelled.current = true
              field.current?.blur()
            }
          }}
        />
      ) : (
        <button
          ref={button}
          type="button"
          className="max-w-full truncate text-left hover:underline"
          title={t('session.editTitle')}
          onClick={() => setEditing(true)}
        >
          {text}
        </button>
      )}
    </h1>
  )
}
