import {
  AudioLinesIcon,
  ChevronLeftIcon,
  ChevronRightIcon,
  ClockIcon,
  FileTextIcon,
  MonitorPlayIcon,
  SearchIcon,
} from 'lucide-react'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { rowsOfPage, sortRows, totalPagesOf, useSortState, type NoteTakerAssignment } from '../../sessions'
import {
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  cn,
  focusRingClass,
  useDateFormat,
} from '../../ui'
import { LiveCaptionSessionsSection, type LiveCaptionSessionsSectionProps } from './LiveCaptionSessionsSection'
import {
  assignmentDuration,
  assignmentValue,
  filterAssignments,
  isVideoAssignment,
  noteStatusBadge,
  turnaroundKey,
  type LiveCaptionSession,
} from './noteTakerRules'
import {
  Badge,
  Collapsible,
  EmptyNotice,
  GroupHeading,
  OpenableRow,
  PlaceholderRows,
  SortHeaders,
  useAutoCollapse,
} from './tableParts'

export const assignedPageSizes = [10, 20, 50] as const

export interface NoteTakerDashboardViewProps {
  sessions: NoteTakerAssignment[]
  loading: boolean
  onOpenSession: (id: string) => void
  onJoinBySessionId?: (id: string) => void
  liveSessions: LiveCaptionSession[]
  liveSessionsLoading: boolean
  onOpenLiveSession?: (id: string) => void
  pendingUploadSessionIds: ReadonlySet<string>
  onRetryUpload?: LiveCaptionSessionsSectionProps['onRetryUpload']
}

// Fixed English texts of the assigned table.
const assignedColumns = [
  ['title', 'Session', ''],
  ['status', 'Status', 'w-36'],
  ['turnaround', 'Turnaround', 'hidden w-36 min-[641px]:table-cell'],
] as const
const assignedTableLabel = 'Assigned sessions'
const previousPage = 'Previous page'
const nextPage = 'Next page'

const pagerButton = cn(
  'inline-flex size-7 items-center justify-center rounded-md hover:bg-accent disabled:cursor-not-allowed disabled:opacity-40',
  focusRingClass,
)

/** The note-taker's home: the sessions assigned for professional notes, and its live sessions. */
export function NoteTakerDashboardView(props: NoteTakerDashboardViewProps) {
  const { t } = useTranslation()
  useDateFormat()
  const [search, setSearch] = useState('')
  const [page, setPage] = useState(1)
  const [pageSize, setPageSize] = useState<number>(20)
  const [sort, toggleSort] = useSortState()
  const [expanded, setExpanded] = useAutoCollapse(props.loading, props.sessions.length === 0)
  const filtered = sortRows(filterAssignments(props.sessions, search), sort, assignmentValue)
  const pages = totalPagesOf(filtered.length, pageSize)
  const shown = rowsOfPage(filtered, page, pageSize)
  useEffect(() => setPage(1), [search, pageSize])

  return (
    <div className="flex flex-col gap-6 p-6" data-notetaker-dashboard="">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-2xl font-semibold">{t('noteTaker.assignedSessions')}</h1>
        <label className="relative w-full min-[641px]:w-56 min-[641px]:focus-within:w-72">
          <SearchIcon
            aria-hidden="true"
            className="absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground"
          />
          <input
            type="search"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder={t('noteTaker.searchPlaceholder')}
            aria-label={t('noteTaker.searchAriaLabel')}
            className={cn(
              'h-10 w-full rounded-md border border-input bg-transparent pr-3 pl-9 text-sm',
              focusRingClass,
            )}
          />
        </label>
      </div>

      <section aria-labelledby="my-sessions-heading" className="flex flex-col gap-3">
        <GroupHeading
          id="my-sessions-heading"
          title={t('noteTaker.mySessions')}
          expanded={expanded}
          onToggle={() => setExpanded((open) => !open)}
          emptyHint={
            !expanded && !props.loading && props.sessions.length === 0 ? t('noteTaker.noSessionsDescription') : null
          }
        />
        <Collapsible expanded={expanded}>
          {!props.loading && shown.length === 0 ? (
            <EmptyNotice
              icon={FileTextIcon}
              title={search.trim() !== '' ? t('common.noResults') : t('noteTaker.noSessions')}
              description={
                search.trim() !== ''
                  ? t('common.nothingMatched', { query: search })
                  : t('noteTaker.noSessionsDescription')
              }
            />
          ) : (
            <table aria-label={assignedTableLabel} className="w-full border-separate border-spacing-y-2">
              <thead>
                <tr>
                  <SortHeaders columns={assignedColumns} sort={sort} onSort={toggleSort} />
                </tr>
              </thead>
              <tbody>
                {props.loading ? (
                  <PlaceholderRows rows={5} columns={3} />
                ) : (
                  shown.map((session) => {
                    const duration = assignmentDuration(session)
                    const Icon = isVideoAssignment(session) ? MonitorPlayIcon : AudioLinesIcon
                    return (
                      <OpenableRow
                        key={`${session.id}:${session.orderId}`}
                        label={duration ? `${session.title}, ${duration}` : session.title}
                        onOpen={() => props.onOpenSession(session.id)}
                        attributes={{ 'data-assigned-session': session.id }}
                      >
                        <td className="rounded-l-xl px-3 py-3">
                          <span className="flex min-w-0 items-center gap-3">
                            <span className="inline-flex size-9 shrink-0 items-center justify-center rounded-lg bg-muted">
                              <Icon aria-hidden="true" className="size-4" />
                            </span>
                            <span className="min-w-0">
                              <span className="block truncate font-medium">{session.title}</span>
                              {duration && (
                                <span className="flex items-center gap-1 text-xs text-muted-foreground">
                                  <ClockIcon aria-hidden="true" className="size-3" />
                                  {duration}
                                </span>
                              )}
                            </span>
                          </span>
                        </td>
                        <td className="px-3">
                          <Badge {...noteStatusBadge(session.orderStatus)} />
                        </td>
                        <td className="hidden rounded-r-xl px-3 text-sm min-[641px]:table-cell">
                          {t(turnaroundKey(session.orderOptions?.turnaroundTime))}
                        </td>
                      </OpenableRow>
                    )
                  })
                )}
              </tbody>
            </table>
          )}
          {!props.loading && filtered.length > 0 && (
            <div className="flex flex-wrap items-center justify-between gap-3 text-sm text-muted-foreground">
              <span>{t('dashboard.total', { count: filtered.length })}</span>
              <span className="flex items-center gap-2">
                {t('dashboard.show')}
                <Select value={String(pageSize)} onValueChange={(value) => setPageSize(Number(value))}>
                  <SelectTrigger
                    size="sm"
                    className="w-auto gap-1.5 px-2 text-foreground"
                    aria-label={t('noteTaker.sessionsPerPage')}
                  >
                    <SelectValue />
                  </SelectTrigger>
                  <SelectContent position="popper" side="top">
                    {assignedPageSizes.map((size) => (
                      <SelectItem key={size} value={String(size)}>
                        {size}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
                {t('dashboard.perPage')}
              </span>
              {pages > 1 && (
                <span className="flex items-center gap-2">
                  <button
                    type="button"
                    aria-label={previousPage}
                    disabled={page <= 1}
                    onClick={() => setPage((current) => current - 1)}
                    className={pagerButton}
                  >
                    <ChevronLeftIcon aria-hidden="true" className="size-4" />
                  </button>
                  {t('dashboard.page', { page, total: pages })}
                  <button
                    type="button"
                    aria-label={nextPage}
                    disabled={page >= pages}
                    onClick={() => setPage((current) => current + 1)}
                    className={pagerButton}
                  >
                    <ChevronRightIcon aria-hidden="true" className="size-4" />
                  </button>
                </span>
              )}
            </div>
          )}
        </Collapsible>
      </section>

      {props.onOpenLiveSession && (
        <LiveCaptionSessionsSection
          liveSessions={props.liveSessions}
          loading={props.liveSessionsLoading}
          onOpenLiveSession={props.onOpenLiveSession}
          onJoinBySessionId={props.onJoinBySessionId}
          pendingUploadSessionIds={props.pendingUploadSessionIds}
          onRetryUpload={props.onRetryUpload}
        />
      )}
    </div>
  )
}
