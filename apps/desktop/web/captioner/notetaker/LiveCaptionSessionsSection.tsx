import {
  AlertCircleIcon,
  AudioLinesIcon,
  CheckIcon,
  CopyIcon,
  LoaderCircleIcon,
  LogInIcon,
  RotateCwIcon,
} from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { isAcceptedId, sortRows, useSortState } from '../../sessions'
import { Button, cn, focusRingClass, formatZonedDateTime, Input, useDateFormat } from '../../ui'
import { bookingZone } from '../chat/chatTimes'
import { Tipped } from '../controls/captionControls'
import { guestLink } from '../room/guestLink'
import { copiedMs } from '../workspace/useCopiedFlag'
import { liveSessionValue, liveStatusBadge, type LiveCaptionSession } from './noteTakerRules'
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

type RetryState = 'idle' | 'retrying' | 'failed'

export interface LiveCaptionSessionsSectionProps {
  liveSessions: LiveCaptionSession[]
  loading: boolean
  onOpenLiveSession: (id: string) => void
  onJoinBySessionId?: ((id: string) => void) | undefined
  pendingUploadSessionIds: ReadonlySet<string>
  onRetryUpload?: ((id: string) => Promise<void>) | undefined
}

const actionButton = cn(
  'inline-flex size-8 items-center justify-center rounded-md hover:bg-muted disabled:opacity-60 [&_svg]:size-4',
  focusRingClass,
)

/** The captioner's live sessions: open one, copy its guest link, retry an upload left on this device, or open one by id. */
export function LiveCaptionSessionsSection({
  liveSessions,
  loading,
  onOpenLiveSession,
  onJoinBySessionId,
  pendingUploadSessionIds,
  onRetryUpload,
}: LiveCaptionSessionsSectionProps) {
  const { t } = useTranslation()
  const dateFormat = useDateFormat()
  const [expanded, setExpanded] = useAutoCollapse(loading, liveSessions.length === 0)
  const [sort, toggleSort] = useSortState('startTime', 'desc')
  const [copiedRow, setCopiedRow] = useState<string | null>(null)
  const copyTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined)
  useEffect(() => () => clearTimeout(copyTimer.current), [])
  const [retries, setRetries] = useState<Record<string, RetryState>>({})
  const [openId, setOpenId] = useState('')
  const [idRefused, setIdRefused] = useState(false)
  const rows = sortRows(liveSessions, sort, liveSessionValue)
  const columns = [
    ['title', t('noteTaker.columnSession'), ''],
    ['startTime', t('noteTaker.columnStartTime'), 'w-44'],
    ['endTime', t('noteTaker.columnEndTime'), 'w-44'],
    ['status', t('noteTaker.columnStatus'), 'w-36'],
  ] as const

  const copyLink = (id: string) => {
    const link = guestLink(id)
    if (!link) return
    void navigator.clipboard?.writeText(link).then(
      () => {
        // The mark moves to the row copied last; an earlier timer leaves it alone.
        clearTimeout(copyTimer.current)
        setCopiedRow(id)
        copyTimer.current = setTimeout(() => setCopiedRow(null), copiedMs)
      },
      () => {},
    )
  }

  const retry = async (id: string) => {
    if (!onRetryUpload) return
    setRetries((current) => ({ ...current, [id]: 'retrying' }))
    try {
      await onRetryUpload(id)
      setRetries((current) => ({ ...current, [id]: 'idle' }))
    } catch {
      setRetries((current) => ({ ...current, [id]: 'failed' }))
    }
  }

  const submitOpenId = () => {
    const id = openId.trim()
    if (id === '' || !onJoinBySessionId) return
    // Only an id a session can have reaches a path or a room's name.
    if (!isAcceptedId(id)) return setIdRefused(true)
    setIdRefused(false)
    onJoinBySessionId(id)
    setOpenId('')
  }

  return (
    <section aria-labelledby="live-sessions-heading" className="mt-10 flex flex-col gap-3">
      <GroupHeading
        id="live-sessions-heading"
        title={t('noteTaker.liveSessionsHeading')}
        expanded={expanded}
        onToggle={() => setExpanded((open) => !open)}
        emptyHint={!expanded && !loading && liveSessions.length === 0 ? t('noteTaker.noLiveSessionsDescription') : null}
      />
      <Collapsible expanded={expanded}>
        {!loading && liveSessions.length === 0 ? (
          <EmptyNotice
            icon={AudioLinesIcon}
            title={t('noteTaker.noLiveSessions')}
            description={t('noteTaker.noLiveSessionsDescription')}
          />
        ) : (
          <table
            aria-label={t('dashboard.liveCaptionSessionsTableLabel')}
            className="w-full border-separate border-spacing-y-2"
          >
            <thead>
              <tr>
                <SortHeaders columns={columns} sort={sort} onSort={toggleSort} />
                <th scope="col" className="w-24">
                  {/* Fixed English, read by assistive technology only. */}
                  <span className="sr-only">{actionsHeading}</span>
                </th>
              </tr>
            </thead>
            <tbody>
              {loading ? (
                <PlaceholderRows rows={3} columns={5} />
              ) : (
                rows.map((row) => {
                  const badge = liveStatusBadge(row.status, row.qvSubmitted)
                  const state = retries[row.id] ?? 'idle'
                  const pending = onRetryUpload && pendingUploadSessionIds.has(row.id)
                  return (
                    <OpenableRow
                      key={row.id}
                      label={row.title}
                      onOpen={() => onOpenLiveSession(row.id)}
                      attributes={{ 'data-live-session': row.id }}
                    >
                      <td className="rounded-l-xl px-3 py-3">
                        <span className="flex min-w-0 items-center gap-3">
                          <span className="inline-flex size-9 shrink-0 items-center justify-center rounded-lg bg-muted">
                            <AudioLinesIcon aria-hidden="true" className="size-4" />
                          </span>
                          <span className="truncate font-medium">{row.title}</span>
                        </span>
                      </td>
                      <td className="px-3 text-sm">
                        {formatZonedDateTime(row.startTime, dateFormat, bookingZone(row.tz))}
                      </td>
                      <td className="px-3 text-sm">
                        {formatZonedDateTime(row.endTime, dateFormat, bookingZone(row.tz))}
                      </td>
                      <td className="px-3">
                        <Badge {...badge} />
                      </td>
                      <td className="rounded-r-xl px-3" onClick={(event) => event.stopPropagation()}>
                        <span className="flex items-center justify-end gap-1">
                          {pending && (
                            <Tipped
                              side="left"
                              tip={
                                state === 'retrying'
                                  ? t('noteTaker.pendingUploadRetrying')
                                  : state === 'failed'
                                    ? t('noteTaker.pendingUploadFailed')
                                    : t('noteTaker.pendingUploadRetry')
                              }
                            >
                              <span>
                                <button
                                  type="button"
                                  aria-label={t('noteTaker.pendingUploadRetryAriaLabel', { title: row.title })}
                                  disabled={state === 'retrying'}
                                  onClick={() => void retry(row.id)}
                                  data-retry-state={state}
                                  className={actionButton}
                                >
                                  {state === 'retrying' ? (
                                    <LoaderCircleIcon aria-hidden="true" className="animate-spin" />
                                  ) : state === 'failed' ? (
                                    <AlertCircleIcon aria-hidden="true" className="text-status-error" />
                                  ) : (
                                    <RotateCwIcon aria-hidden="true" className="text-status-warning" />
                                  )}
                                </button>
                              </span>
                            </Tipped>
                          )}
                          <Tipped
                            side="left"
                            tip={
                              guestLink(row.id) === null
                                ? t('captioner.guestLinkUnavailable')
                                : copiedRow === row.id
                                  ? t('captioner.copied')
                                  : t('captioner.copyGuestLink')
                            }
                          >
                            <button
                              type="button"
                              aria-label={t('captioner.copyGuestLink')}
                              aria-disabled={guestLink(row.id) === null}
                              onClick={() => copyLink(row.id)}
                              className={actionButton}
                            >
                              {copiedRow === row.id ? (
                                <CheckIcon aria-hidden="true" className="text-status-success" />
                              ) : (
                                <CopyIcon aria-hidden="true" />
                              )}
                            </button>
                          </Tipped>
                        </span>
                      </td>
                    </OpenableRow>
                  )
                })
              )}
            </tbody>
          </table>
        )}
      </Collapsible>
      {onJoinBySessionId && (
        <div className="rounded-xl border border-border bg-card p-5">
          <h3 className="font-semibold">{t('noteTaker.openByIdHeading')}</h3>
          <p className="mb-3 text-sm text-muted-foreground">{t('noteTaker.openByIdDescription')}</p>
          <form
            className="flex gap-2"
            onSubmit={(event) => {
              event.preventDefault()
              submitOpenId()
            }}
          >
            <Input
              value={openId}
              onChange={(event) => {
                setOpenId(event.target.value)
                setIdRefused(false)
              }}
              spellCheck={false}
              placeholder={idPlaceholder}
              aria-label={t('dashboard.sessionUuidLabel')}
              aria-invalid={idRefused || undefined}
              aria-describedby={idRefused ? 'open-by-id-error' : undefined}
              className="font-mono"
            />
            <Button type="submit" disabled={openId.trim() === ''}>
              <LogInIcon aria-hidden="true" />
              {t('noteTaker.openSessionButton')}
            </Button>
          </form>
          {idRefused && (
            <p id="open-by-id-error" role="alert" className="mt-2 text-sm text-destructive">
              {t('noteTaker.invalidSessionId')}
            </p>
          )}
        </div>
      )}
    </section>
  )
}

// Fixed texts, the same in every language.
const actionsHeading = 'Actions'
const idPlaceholder = 'xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx'
