import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { ChevronDownIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../ui'
import { DismissLayer } from './DismissLayer'

export interface DropdownOption {
  label: string
  value: string
}

export interface ToolbarDropdownProps {
  id: string
  label: string
  value: string
  options: readonly DropdownOption[]
  onChange: (value: string) => void
  openDirection?: 'down' | 'up'
}

/** A compact list box: focus moves through its options with Tab and the arrows, wrapping at the ends. */
export function ToolbarDropdown({ id, label, value, options, onChange, openDirection = 'down' }: ToolbarDropdownProps) {
  const { t } = useTranslation()
  const [open, setOpen] = useState(false)
  const trigger = useRef<HTMLButtonElement>(null)
  const list = useRef<HTMLDivElement>(null)
  const listId = `${id}-listbox`

  useEffect(() => {
    if (!open) return
    const items = [...(list.current?.querySelectorAll<HTMLButtonElement>('[role="option"]') ?? [])]
    const target = items.find((item) => item.getAttribute('aria-selected') === 'true') ?? items[0]
    target?.focus()
    target?.scrollIntoView?.({ block: 'nearest' })
  }, [open])

  const close = () => {
    setOpen(false)
    trigger.current?.focus()
  }
  const choose = (option: DropdownOption) => {
    onChange(option.value)
    close()
  }
  const moveFocus = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault()
      close()
      return
    }
    const forward = event.key === 'ArrowDown' || (event.key === 'Tab' && !event.shiftKey)
    const backward = event.key === 'ArrowUp' || (event.key === 'Tab' && event.shiftKey)
    if (!forward && !backward) return
    event.preventDefault()
    const items = [...(list.current?.querySelectorAll<HTMLButtonElement>('[role="option"]') ?? [])]
    const at = items.findIndex((item) => item === document.activeElement)
    const next = (at + (forward ? 1 : -1) + items.length) % items.length
    items[next]?.focus()
  }

  return (
    <div className="relative">
      <label htmlFor={id} className="sr-only">
        {label}
      </label>
      <button
        ref={trigger}
        id={id}
        type="button"
        aria-expanded={open}
        aria-controls={listId}
        onClick={() => setOpen((was) => !was)}
        className="inline-flex h-8 items-center gap-1 rounded-md px-2 text-sm hover:bg-accent"
      >
        {value}
        <ChevronDownIcon className="size-3" aria-hidden="true" />
      </button>
      {open && (
        <>
          <DismissLayer label={t('editor.closeDropdown')} onDismiss={close} />
          <div
            ref={list}
            id={listId}
            role="listbox"
            onKeyDown={moveFocus}
            className={cn(
              'absolute left-0 z-50 max-h-60 min-w-20 overflow-y-auto rounded-md border border-border bg-popover p-1 shadow-md',
              openDirection === 'up' ? 'bottom-full mb-1' : 'top-full mt-1',
            )}
          >
            {options.map((option) => {
              const selected = option.label === value
              return (
                <button
                  key={option.value}
                  type="button"
                  role="option"
                  aria-selected={selected}
                  onClick={() => choose(option)}
                  className={cn(
                    'block w-full rounded px-2 py-1 text-left text-sm hover:bg-accent',
                    selected && 'bg-accent font-medium',
                  )}
                >
                  {option.label}
                </button>
              )
            })}
          </div>
        </>
      )}
    </div>
  )
}
