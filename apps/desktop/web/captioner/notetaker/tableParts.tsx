import { ChevronDownIcon, type LucideIcon } from 'lucide-react'
import { useEffect, useState, type KeyboardEvent, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { ariaSortValue, sortIcon, sortTooltipLabel, type SortState } from '../../sessions'
import { cn, focusRingClass, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import { badgeToneClass, type BadgeText, type BadgeTone } from './noteTakerRules'

export function Badge({ text, tone }: { text: BadgeText; tone: BadgeTone }) {
  const { t } = useTranslation()
  return (
    <span
      className={cn(
        'inline-flex w-fit rounded-full px-2.5 py-0.5 text-xs font-semibold whitespace-nowrap',
        badgeToneClass[tone],
      )}
      data-badge-tone={tone}
    >
      {'key' in text ? t(text.key) : text.raw}
    </span>
  )
}

/**
 * A group whose heading opens and closes its table. It closes by itself, once, the first time
 * loading ends with nothing in it; closed and empty, the heading explains why.
 */
export function useAutoCollapse(loading: boolean, empty: boolean) {
  const [expanded, setExpanded] = useState(true)
  const [collapsedOnce, setCollapsedOnce] = useState(false)
  useEffect(() => {
    if (loading || collapsedOnce) return
    setCollapsedOnce(true)
    if (empty) setExpanded(false)
  }, [loading, empty, collapsedOnce])
  return [expanded, setExpanded] as const
}

export function GroupHeading({
  id,
  title,
  expanded,
  onToggle,
  emptyHint,
}: {
  id: string
  title: string
  expanded: boolean
  onToggle: () => void
  /** The tooltip while closed and empty. */
  emptyHint: string | null
}) {
  const button = (
    <button
      type="button"
      id={id}
      aria-expanded={expanded}
      onClick={onToggle}
      className={cn('inline-flex items-center gap-2 rounded-md text-lg font-semibold', focusRingClass)}
    >
      <ChevronDownIcon aria-hidden="true" className={cn('size-5 transition-transform', !expanded && '-rotate-90')} />
      {title}
    </button>
  )
  if (!emptyHint) return <h2>{button}</h2>
  return (
    <h2>
      <Tooltip>
        <TooltipTrigger asChild>{button}</TooltipTrigger>
        <TooltipContent side="right">{emptyHint}</TooltipContent>
      </Tooltip>
    </h2>
  )
}

export function SortHeader({
  column,
  label,
  sort,
  onSort,
  className,
}: {
  column: string
  label: string
  sort: SortState
  onSort: (column: string) => void
  className?: string
}) {
  const { t } = useTranslation()
  return (
    <th
      aria-sort={ariaSortValue(sort, column)}
      className={cn('px-3 py-2 text-left font-medium', className)}
      scope="col"
    >
      <Tooltip delayDuration={300}>
        <TooltipTrigger asChild>
          <button
            type="button"
            aria-label={t('noteTaker.sortByColumn', { column: label })}
            onClick={() => onSort(column)}
            className={cn('inline-flex items-center gap-1 rounded text-xs text-muted-foreground', focusRingClass)}
          >
            {label}
            {sortIcon(sort, column)}
          </button>
        </TooltipTrigger>
        <TooltipContent side="bottom" sideOffset={4}>
          {sortTooltipLabel(sort, column, label)}
        </TooltipContent>
      </Tooltip>
    </th>
  )
}

/** A table row that opens on a click, Enter or Space; its controls keep their own clicks. */
export function OpenableRow({
  label,
  onOpen,
  children,
  attributes,
}: {
  label: string
  onOpen: () => void
  children: ReactNode
  attributes?: Record<`data-${string}`, string>
}) {
  const onKeyDown = (event: KeyboardEvent<HTMLTableRowElement>) => {
    if (event.target !== event.currentTarget) return
    if (event.key !== 'Enter' && event.key !== ' ') return
    event.preventDefault()
    onOpen()
  }
  return (
    <tr
      {...attributes}
      tabIndex={0}
      aria-label={label}
      onClick={onOpen}
      onKeyDown={onKeyDown}
      className={cn('cursor-pointer rounded-xl bg-card hover:bg-muted', focusRingClass)}
    >
      {children}
    </tr>
  )
}

export function PlaceholderRows({ rows, columns }: { rows: number; columns: number }) {
  return (
    <>
      {Array.from({ length: rows }, (_, index) => (
        <tr key={index} aria-hidden="true">
          <td colSpan={columns} className="p-0">
            <div className="my-1 h-14 animate-pulse rounded-xl bg-accent" />
          </td>
        </tr>
      ))}
    </>
  )
}

/** The sortable headings of a table, one per column: key, text and width classes. */
export function SortHeaders({
  columns,
  sort,
  onSort,
}: {
  columns: readonly (readonly [string, string, string])[]
  sort: SortState
  onSort: (column: string) => void
}) {
  return (
    <>
      {columns.map(([column, label, width]) => (
        <SortHeader key={column} column={column} label={label} sort={sort} onSort={onSort} className={width} />
      ))}
    </>
  )
}

/** A group's body, sliding open or shut. */
export function Collapsible({ expanded, children }: { expanded: boolean; children: ReactNode }) {
  return (
    <div
      className={cn(
        'grid transition-[grid-template-rows] duration-300',
        expanded ? 'grid-rows-[1fr]' : 'grid-rows-[0fr]',
      )}
    >
      <div className="overflow-hidden">{children}</div>
    </div>
  )
}

export function EmptyNotice({
  icon: Icon,
  title,
  description,
}: {
  icon: LucideIcon
  title: string
  description: string
}) {
  return (
    <div className="flex flex-col items-center gap-2 py-10 text-center">
      <Icon aria-hidden="true" className="size-8 text-muted-foreground" />
      <p className="font-medium">{title}</p>
      <p className="text-sm text-muted-foreground">{description}</p>
    </div>
  )
}
