import { LoaderCircleIcon, SearchIcon, UserPlusIcon } from 'lucide-react'
import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import type { FolderAccessGrant, Student } from '../../core/records'
import { Button, cn, focusRingClass, Input } from '../../ui'
import type { InviteStudents, PeopleSearch } from '../api/peopleApi'
import { InviteStudentDialog } from '../invitations/InviteStudentDialog'
import { fullNameOf, isPending, togglePending, type PendingGrant } from './pendingGrants'
import { usePeopleSearch } from './usePeopleSearch'

export type PeoplePickerMode = 'create' | 'manage'

export interface PeoplePickerProps {
  pendingGrants: readonly PendingGrant[]
  onPendingGrantsChange: (next: PendingGrant[]) => void
  /** Kept for the dialogs' sake; the picker lists results the same way either way. */
  existingGrants?: readonly FolderAccessGrant[]
  errorUserIds?: ReadonlySet<string>
  compact?: boolean
  onUsersResolved?: (people: Student[]) => void
  onSearch: PeopleSearch
  mode?: PeoplePickerMode
  onInviteStudents?: InviteStudents
}

export function PeoplePicker({
  pendingGrants,
  onPendingGrantsChange,
  errorUserIds,
  compact = false,
  onUsersResolved,
  onSearch,
  mode = 'create',
  onInviteStudents,
}: PeoplePickerProps) {
  const { t } = useTranslation()
  const pickerId = useId()
  const listId = `${pickerId}-list`
  const rootRef = useRef<HTMLDivElement>(null)
  const popupRef = useRef<HTMLDivElement>(null)
  const sentinelRef = useRef<HTMLDivElement>(null)
  const [text, setText] = useState('')
  const [open, setOpen] = useState(false)
  const [highlight, setHighlight] = useState(-1)
  const [inviteOpen, setInviteOpen] = useState(false)
  const pendingRef = useRef(pendingGrants)
  pendingRef.current = pendingGrants

  const remember = (people: Student[]) => onUsersResolved?.(people)
  const search = usePeopleSearch(text, onSearch, pendingRef, {
    onFirstPage: () => setHighlight(-1),
    onResolved: remember,
  })
  const visible = search.results.filter((person) => !isPending(pendingGrants, person.userId))
  const trimmed = text.trim()
  const highlighted = highlight >= 0 ? visible[highlight] : undefined

  const toggle = (person: Student) => {
    const adding = !isPending(pendingGrants, person.userId)
    onPendingGrantsChange(togglePending(pendingGrants, person.userId))
    if (adding) remember([person])
  }

  const closeList = () => {
    setOpen(false)
    setHighlight(-1)
  }

  // Escape is caught before the dialog around the picker hears it, so it closes only the list.
  useEffect(() => {
    if (!open) return
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || !rootRef.current?.contains(event.target as Node)) return
      event.stopPropagation()
      closeList()
    }
    const onPointer = (event: PointerEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) closeList()
    }
    window.addEventListener('keydown', onKey, { capture: true })
    document.addEventListener('pointerdown', onPointer)
    return () => {
      window.removeEventListener('keydown', onKey, { capture: true })
      document.removeEventListener('pointerdown', onPointer)
    }
  }, [open])

  // The next page loads when the end of the list comes into view.
  const { nextCursor, loadingMore, loadMore } = search
  useEffect(() => {
    const root = popupRef.current
    const sentinel = sentinelRef.current
    if (
      !open ||
      nextCursor === null ||
      loadingMore ||
      !root ||
      !sentinel ||
      typeof IntersectionObserver === 'undefined'
    )
      return
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) loadMore()
      },
      { root, threshold: 0.1 },
    )
    observer.observe(sentinel)
    return () => observer.disconnect()
  }, [open, nextCursor, loadingMore, loadMore])

  useEffect(() => {
    if (!highlighted) return
    document.getElementById(`${pickerId}-option-${highlighted.userId}`)?.scrollIntoView({ block: 'nearest' })
  }, [highlighted, pickerId])

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const wasOpen = open
    if (event.key === 'ArrowDown') {
      event.preventDefault()
      if (!open) setOpen(true)
      else setHighlight((index) => Math.min(index + 1, visible.length - 1))
    } else if (event.key === 'ArrowUp') {
      event.preventDefault()
      setHighlight((index) => Math.max(index - 1, -1))
    } else if (event.key === 'Enter') {
      // Without a highlighted person, Enter belongs to the form around the picker.
      if (!highlighted) return
      event.preventDefault()
      toggle(highlighted)
    } else {
      return
    }
    if (wasOpen) event.stopPropagation()
  }

  const showEmptyRows = !search.loading && search.searched
  const notFound = showEmptyRows && visible.length === 0 && trimmed !== ''
  const nobody = showEmptyRows && search.results.length === 0 && trimmed === ''
  const allChosen = showEmptyRows && search.results.length > 0 && visible.length === 0 && trimmed === ''

  return (
    <div ref={rootRef} className="relative" data-mode={mode}>
      <div className="relative">
        <SearchIcon
          className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground"
          aria-hidden="true"
        />
        <Input
          role="combobox"
          aria-autocomplete="list"
          aria-expanded={open}
          aria-controls={listId}
          aria-activedescendant={open && highlighted ? `${pickerId}-option-${highlighted.userId}` : undefined}
          aria-label={t('folder.share.searchPlaceholder')}
          placeholder={t('folder.share.searchPlaceholder')}
          autoComplete="off"
          className="pl-9"
          value={text}
          onChange={(event) => {
            setText(event.target.value)
            setOpen(true)
          }}
          onClick={() => setOpen(true)}
          onKeyDown={onKeyDown}
        />
      </div>
      {open && (
        <div
          ref={popupRef}
          className={cn(
            'absolute top-full right-0 left-0 z-20 mt-1 overflow-y-auto rounded-md border border-border bg-popover p-1 shadow-lg',
            compact ? 'max-h-80' : 'max-h-64',
          )}
        >
          {search.loading && (
            <div role="status" className="flex items-center gap-2 px-3 py-2 text-sm text-muted-foreground">
              <LoaderCircleIcon className="size-4 animate-spin" aria-hidden="true" />
              {t('folder.share.loading')}
            </div>
          )}
          {notFound && (
            <div className="flex items-center justify-between gap-2 px-3 py-2 text-sm text-muted-foreground">
              <span>{t('folder.share.emptyResults', { query: trimmed })}</span>
              {onInviteStudents && (
                <Button
                  type="button"
                  size="sm"
                  variant="outline"
                  onClick={() => {
                    setInviteOpen(true)
                    closeList()
                  }}
                >
                  <UserPlusIcon aria-hidden="true" />
                  {t('folder.share.add')}
                </Button>
              )}
            </div>
          )}
          {nobody && <div className="px-3 py-2 text-sm text-muted-foreground">{t('folder.share.noStudents')}</div>}
          {allChosen && <div className="px-3 py-2 text-sm text-muted-foreground">{t('folder.share.noMoreUsers')}</div>}
          <ul id={listId} role="listbox" aria-multiselectable="true" aria-label={t('folder.share.resultsListLabel')}>
            {visible.map((person, index) => (
              <li
                key={person.userId}
                id={`${pickerId}-option-${person.userId}`}
                role="option"
                aria-selected={false}
                aria-label={t('folder.share.selectStudent', { name: fullNameOf(person) })}
                data-highlighted={index === highlight || undefined}
                className={cn(
                  'flex cursor-pointer items-center justify-between gap-3 rounded-sm px-3 py-2 text-sm hover:bg-muted data-highlighted:bg-muted',
                  focusRingClass,
                )}
                // Keeps the focus in the search box.
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => toggle(person)}
              >
                <span className="flex min-w-0 flex-col">
                  <span className="truncate font-medium">{fullNameOf(person)}</span>
                  <span className="truncate text-xs text-muted-foreground">{person.email}</span>
                </span>
                {errorUserIds?.has(person.userId) && (
                  <span className="rounded-sm bg-destructive/10 px-2 py-0.5 text-xs text-destructive">
                    {t('folder.share.grantError')}
                  </span>
                )}
              </li>
            ))}
          </ul>
          {nextCursor !== null && (
            <div
              ref={sentinelRef}
              data-testid="people-picker-sentinel"
              className="flex h-6 items-center justify-center"
            >
              {loadingMore && (
                <LoaderCircleIcon className="size-4 animate-spin text-muted-foreground" aria-hidden="true" />
              )}
            </div>
          )}
        </div>
      )}
      {onInviteStudents && (
        <InviteStudentDialog
          open={inviteOpen}
          onOpenChange={setInviteOpen}
          initialQuery={text}
          onInvite={onInviteStudents}
          onInvited={(student) => {
            if (!isPending(pendingRef.current, student.userId))
              onPendingGrantsChange(togglePending(pendingRef.current, student.userId))
            remember([student])
            setOpen(true)
          }}
          onAlreadyInOrg={() => setOpen(true)}
        />
      )}
    </div>
  )
}
