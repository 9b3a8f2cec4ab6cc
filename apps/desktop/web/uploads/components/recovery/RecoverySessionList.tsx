import { Search, Trash } from 'lucide-react'
import { useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import type { PendingSession } from '../../../core/stores'
import { PaginationBar, SelectionBar, ViewToggle, selectAllState, type ListView } from '../../../sessions'
import {
  BackButton,
  Button,
  ConfirmDialog,
  Input,
  Table,
  TableBody,
  TableHead,
  TableHeader,
  TableRow,
  checkboxClass,
} from '../../../ui'
import type { UploadProgress } from '../../api/uploadRecords'
import { RecoverySessionRow } from './RecoverySessionRow'
import { filterByTitle, pageSlice, recoveryPageSize } from './recoveryListRules'

export interface RecoverySessionListProps {
  sessions: PendingSession[]
  onRecover: (recoveryId: string, onProgress: UploadProgress) => Promise<void>
  onDiscard: (recoveryId: string) => void
  /** Discards everything cached, whatever the search shows. */
  onDiscardAll: () => void
  onNavigateHome: () => void
}

const ignoreProgress: UploadProgress = () => {}

function SelectAllBox({
  checked,
  indeterminate,
  label,
  onChange,
}: {
  checked: boolean
  indeterminate: boolean
  label: string
  onChange: (checked: boolean) => void
}) {
  const box = useRef<HTMLInputElement>(null)
  useEffect(() => {
    if (box.current) box.current.indeterminate = indeterminate
  }, [indeterminate])
  return (
    <input
      ref={box}
      type="checkbox"
      className={checkboxClass}
      checked={checked}
      aria-label={label}
      onChange={(event) => onChange(event.target.checked)}
    />
  )
}

export function RecoverySessionList({
  sessions,
  onRecover,
  onDiscard,
  onDiscardAll,
  onNavigateHome,
}: RecoverySessionListProps) {
  const { t } = useTranslation()
  const [search, setSearch] = useState('')
  const [page, setPage] = useState(1)
  const [perPage, setPerPage] = useState(recoveryPageSize)
  const [view, setView] = useState<ListView>('list')
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set())
  const [discardAllOpen, setDiscardAllOpen] = useState(false)
  const [discardSelectedOpen, setDiscardSelectedOpen] = useState(false)
  // One upload per entry, whether its own button or the selection's started it.
  const inFlight = useRef(new Set<string>())
  const [recovering, setRecovering] = useState<ReadonlySet<string>>(new Set())
  const recoverOnce = async (recoveryId: string, onProgress: UploadProgress) => {
    if (inFlight.current.has(recoveryId)) return
    inFlight.current.add(recoveryId)
    setRecovering(new Set(inFlight.current))
    try {
      await onRecover(recoveryId, onProgress)
    } finally {
      inFlight.current.delete(recoveryId)
      setRecovering(new Set(inFlight.current))
    }
  }

  const filtered = useMemo(() => filterByTitle(sessions, search), [sessions, search])
  const shown = pageSlice(filtered, page, perPage)

  // An entry that left the list leaves the selection too.
  useEffect(() => {
    setSelected((current) => {
      const listed = new Set(sessions.map((session) => session.recoveryId))
      const kept = [...current].filter((id) => listed.has(id))
      return kept.length === current.size ? current : new Set(kept)
    })
  }, [sessions])

  const pageIds = shown.rows.map((row) => row.recoveryId)
  const { allSelected: allOfPage } = selectAllState(pageIds, selected)
  const setRowSelected = (id: string, checked: boolean) =>
    setSelected((current) => {
      const next = new Set(current)
      if (checked) next.add(id)
      else next.delete(id)
      return next
    })
  const takeSelection = () => {
    const ids = [...selected]
    setSelected(new Set())
    return ids
  }
  // A row being recovered cannot be discarded, in bulk no more than alone.
  const selectionRecovering = [...selected].some((id) => recovering.has(id))

  const rows = shown.rows.map((session) => (
    <RecoverySessionRow
      key={session.recoveryId}
      session={session}
      view={view}
      selected={selected.has(session.recoveryId)}
      onSelectChange={(checked) => setRowSelected(session.recoveryId, checked)}
      onRecover={recoverOnce}
      locked={recovering.has(session.recoveryId)}
      onDiscard={onDiscard}
    />
  ))

  const confirmProps = {
    confirmLabel: t('recovery.confirmYes'),
    cancelLabel: t('recovery.confirmNo'),
    confirmVariant: 'destructive' as const,
    maxWidth: 'sm:max-w-sm',
  }

  return (
    <div className="flex flex-col gap-6 p-4 sm:p-8">
      <header className="flex flex-wrap items-center gap-3">
        <BackButton label={t('common.back')} onClick={onNavigateHome} />
        <h1 className="hidden font-heading text-2xl font-medium xs:block">{t('recovery.title')}</h1>
        <div className="ml-auto flex flex-wrap items-center gap-3">
          <ViewToggle view={view} onViewChange={setView} />
          {sessions.length > 1 && (
            <Button variant="outline" size="sm" disabled={recovering.size > 0} onClick={() => setDiscardAllOpen(true)}>
              <Trash aria-hidden="true" />
              {t('recovery.discardAll')}
            </Button>
          )}
          <div className="relative">
            <Search
              className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-muted-foreground"
              aria-hidden="true"
            />
            <Input
              type="search"
              className="h-9 w-56 pl-9"
              value={search}
              placeholder={t('recovery.searchPlaceholder')}
              aria-label={t('recovery.searchPlaceholder')}
              onChange={(event) => {
                setSearch(event.target.value)
                setPage(1)
              }}
            />
          </div>
        </div>
      </header>

      {sessions.length === 0 ? (
        <div className="flex flex-col items-center gap-2 py-16 text-center">
          <p className="font-bold">{t('recovery.emptyTitle')}</p>
          <p className="text-sm text-muted-foreground">{t('recovery.emptyDescription')}</p>
        </div>
      ) : filtered.length === 0 ? (
        <div className="flex flex-col items-center gap-2 py-16 text-center">
          <p className="font-bold">{t('common.noResults')}</p>
          <p className="text-sm text-muted-foreground">{t('common.nothingMatched', { query: search })}</p>
        </div>
      ) : view === 'list' ? (
        <Table aria-label={t('recovery.title')}>
          <TableHeader>
            <TableRow>
              <TableHead>
                <div className="flex items-center gap-3">
                  <SelectAllBox
                    checked={allOfPage}
                    // Mixed while anything is selected, on this page or another, short of the whole page.
                    indeterminate={selected.size > 0 && !allOfPage}
                    label={t('dashboard.selectAll', { title: t('recovery.title') })}
                    onChange={(checked) => setSelected(checked ? new Set(pageIds) : new Set())}
                  />
                  {t('dashboard.name')}
                </div>
              </TableHead>
              <TableHead className="hidden xs:table-cell">{t('recovery.cached')}</TableHead>
              <TableHead>{t('recovery.actions')}</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>{rows}</TableBody>
        </Table>
      ) : (
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">{rows}</div>
      )}

      {filtered.length > 0 && (
        <PaginationBar
          page={shown.page}
          totalPages={shown.totalPages}
          totalCount={filtered.length}
          perPage={perPage}
          onPageChange={setPage}
          onPerPageChange={(size) => {
            setPerPage(size)
            setPage(1)
          }}
        />
      )}

      <SelectionBar selectedCount={selected.size} onClearSelection={() => setSelected(new Set())}>
        <Button size="sm" onClick={() => takeSelection().forEach((id) => void recoverOnce(id, ignoreProgress))}>
          {t('recovery.recover')}
        </Button>
        <Button size="sm" variant="outline" disabled={selectionRecovering} onClick={() => setDiscardSelectedOpen(true)}>
          {t('recovery.discard')}
        </Button>
      </SelectionBar>

      <ConfirmDialog
        {...confirmProps}
        open={discardSelectedOpen}
        onOpenChange={setDiscardSelectedOpen}
        title={t('recovery.discardSelectedTitle')}
        description={t('recovery.discardConfirmMessage')}
        onConfirm={() => {
          for (const id of takeSelection()) if (!inFlight.current.has(id)) onDiscard(id)
          setDiscardSelectedOpen(false)
        }}
      />
      <ConfirmDialog
        {...confirmProps}
        open={discardAllOpen}
        onOpenChange={setDiscardAllOpen}
        title={t('recovery.discardAllTitle')}
        description={t('recovery.discardAllMessage')}
        onConfirm={() => {
          setDiscardAllOpen(false)
          onDiscardAll()
        }}
      />
    </div>
  )
}
