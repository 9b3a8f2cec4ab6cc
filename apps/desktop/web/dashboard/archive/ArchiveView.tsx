import { ArchiveRestore, Search } from 'lucide-react'
import { useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import type { Folder, Session } from '../../core/records'
import { PaginationBar, SelectionBar, TableSkeleton, ViewToggle, selectAllState, type ListView } from '../../sessions'
import {
  BackButton,
  Button,
  Table,
  TableBody,
  TableHead,
  TableHeader,
  TableRow,
  checkboxClass,
  cn,
  useDateFormat,
} from '../../ui'
import { filterByQuery, isSearchActive } from '../home/homeRules'
import { ArchivedFolderCard, ArchivedFolderRow, ArchivedSessionCard, ArchivedSessionRow } from './ArchiveItems'
import { archivePageOf } from './archivePaging'

export interface ArchiveViewProps {
  folders: Folder[]
  /** The folders' session counts, by localId. */
  folderSessionCounts: Readonly<Record<string, number>>
  sessions: Session[]
  loading: boolean
  onRestoreFolder: (localId: string) => Promise<void>
  onRestoreSession: (localId: string) => Promise<void>
  onNavigateHome: () => void
}

const none: ReadonlySet<string> = new Set()

function keepPresent(selected: ReadonlySet<string>, present: readonly { localId: string }[]): ReadonlySet<string> {
  const ids = new Set(present.map((item) => item.localId))
  const kept = [...selected].filter((id) => ids.has(id))
  return kept.length === selected.size ? selected : new Set(kept)
}

function HeadCheckbox({
  checked,
  mixed,
  label,
  onChange,
}: {
  checked: boolean
  mixed: boolean
  label: string
  onChange: (checked: boolean) => void
}) {
  const ref = useRef<HTMLInputElement>(null)
  useEffect(() => {
    if (ref.current) ref.current.indeterminate = mixed
  }, [mixed])
  return (
    <input
      ref={ref}
      type="checkbox"
      className={checkboxClass}
      checked={checked}
      aria-label={label}
      onChange={(event) => onChange(event.target.checked)}
    />
  )
}

/** What the user archived, folders first, in one paged list or grid, with restores one by one or together. */
export function ArchiveView({
  folders,
  folderSessionCounts,
  sessions,
  loading,
  onRestoreFolder,
  onRestoreSession,
  onNavigateHome,
}: ArchiveViewProps) {
  const { t } = useTranslation()
  useDateFormat()
  const [query, setQuery] = useState('')
  const [restoring, setRestoring] = useState<ReadonlySet<string>>(none)
  const [page, setPage] = useState(1)
  const [perPage, setPerPage] = useState(10)
  const [view, setView] = useState<ListView>('list')
  const [selectedFolders, setSelectedFolders] = useState<ReadonlySet<string>>(none)
  const [selectedSessions, setSelectedSessions] = useState<ReadonlySet<string>>(none)

  useEffect(() => setSelectedFolders((current) => keepPresent(current, folders)), [folders])
  useEffect(() => setSelectedSessions((current) => keepPresent(current, sessions)), [sessions])

  const searching = isSearchActive(query)
  const filteredFolders = useMemo(() => filterByQuery(folders, query), [folders, query])
  const filteredSessions = useMemo(() => filterByQuery(sessions, query), [sessions, query])
  const slice = archivePageOf(filteredFolders, filteredSessions, page, perPage)
  const pageIds = [
    ...slice.folders.map((folder) => folder.localId),
    ...slice.sessions.map((session) => session.localId),
  ]
  const selectedCount = selectedFolders.size + selectedSessions.size
  const { allSelected: pageAllSelected } = selectAllState(pageIds, new Set([...selectedFolders, ...selectedSessions]))

  const restoreOne = async (localId: string, restore: (id: string) => Promise<void>) => {
    setRestoring((current) => new Set(current).add(localId))
    try {
      await restore(localId)
    } finally {
      setRestoring((current) => {
        const next = new Set(current)
        next.delete(localId)
        return next
      })
    }
  }
  const restoreFolder = (localId: string) => void restoreOne(localId, onRestoreFolder)
  const restoreSession = (localId: string) => void restoreOne(localId, onRestoreSession)
  const restoreSelection = () => {
    const folderIds = [...selectedFolders]
    const sessionIds = [...selectedSessions]
    setSelectedFolders(none)
    setSelectedSessions(none)
    for (const id of folderIds) restoreFolder(id)
    for (const id of sessionIds) restoreSession(id)
  }
  const toggle = (setter: typeof setSelectedFolders, id: string) => (checked: boolean) =>
    setter((current) => {
      const next = new Set(current)
      if (checked) next.add(id)
      else next.delete(id)
      return next
    })
  const selectPage = (checked: boolean) => {
    setSelectedFolders(checked ? new Set(slice.folders.map((folder) => folder.localId)) : none)
    setSelectedSessions(checked ? new Set(slice.sessions.map((session) => session.localId)) : none)
  }

  const folderItem = (folder: Folder) => ({
    onRestore: restoreFolder,
    isRestoring: restoring.has(folder.localId),
    selected: selectedFolders.has(folder.localId),
    onSelectChange: toggle(setSelectedFolders, folder.localId),
  })
  const sessionItem = (session: Session) => ({
    onRestore: restoreSession,
    isRestoring: restoring.has(session.localId),
    selected: selectedSessions.has(session.localId),
    onSelectChange: toggle(setSelectedSessions, session.localId),
  })

  let body
  if (loading) body = <TableSkeleton rows={perPage} />
  else if (slice.total === 0)
    body = (
      <div className="flex flex-col items-center gap-2 py-16 text-center">
        <p className="font-bold">{searching ? t('common.noResults') : t('archive.emptyTitle')}</p>
        <p className="text-sm text-muted-foreground">
          {searching ? t('common.nothingMatched', { query }) : t('archive.emptyDescription')}
        </p>
      </div>
    )
  else if (view === 'grid')
    body = (
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
        {slice.folders.map((folder) => (
          <ArchivedFolderCard key={folder.localId} folder={folder} {...folderItem(folder)} />
        ))}
        {slice.sessions.map((session) => (
          <ArchivedSessionCard key={session.localId} session={session} {...sessionItem(session)} />
        ))}
      </div>
    )
  else
    body = (
      <Table aria-label={t('archive.title')} className="border-separate border-spacing-y-2">
        <TableHeader>
          <TableRow className="hover:bg-transparent">
            <TableHead className="text-xs font-semibold tracking-wider text-muted-foreground">
              <div className="flex items-center gap-3 pl-5">
                <HeadCheckbox
                  checked={pageAllSelected}
                  mixed={selectedCount > 0 && !pageAllSelected}
                  label={t('dashboard.selectAll', { title: t('archive.title') })}
                  onChange={selectPage}
                />
                {t('dashboard.name')}
              </div>
            </TableHead>
            <TableHead className="hidden w-36 text-xs font-semibold text-muted-foreground md:table-cell">
              {t('dashboard.notesStatus')}
            </TableHead>
            <TableHead className="hidden w-36 text-xs font-semibold text-muted-foreground sm:table-cell">
              {t('dashboard.supplementaryFiles')}
            </TableHead>
            <TableHead className="hidden w-44 text-xs font-semibold text-muted-foreground lg:table-cell">
              {t('dashboard.created')}
            </TableHead>
            <TableHead className="w-32 text-xs font-semibold text-muted-foreground">{t('common.restore')}</TableHead>
          </TableRow>
        </TableHeader>
        <TableBody>
          {slice.folders.map((folder) => (
            <ArchivedFolderRow
              key={folder.localId}
              folder={folder}
              sessionCount={folderSessionCounts[folder.localId] ?? 0}
              {...folderItem(folder)}
            />
          ))}
          {slice.sessions.map((session) => (
            <ArchivedSessionRow key={session.localId} session={session} {...sessionItem(session)} />
          ))}
        </TableBody>
      </Table>
    )

  return (
    <div className="relative flex h-full flex-col gap-4 p-4 md:p-8">
      <header className="flex items-center gap-3">
        <BackButton label={t('common.back')} onClick={onNavigateHome} />
        <h1 className="hidden font-heading text-2xl font-medium sm:block">{t('archive.title')}</h1>
        <div className="ml-auto flex items-center gap-2">
          <div data-tour="archive-view-toggle">
            <ViewToggle view={view} onViewChange={setView} />
          </div>
          <label data-tour="archive-search" className="group relative flex items-center">
            <Search className="pointer-events-none absolute left-2 h-4 w-4 text-muted-foreground" aria-hidden="true" />
            <input
              type="search"
              value={query}
              placeholder={t('archive.searchPlaceholder')}
              aria-label={t('archive.searchPlaceholder')}
              className={cn(
                'h-9 w-full rounded-md border bg-background pr-2 pl-8 text-sm transition-[width] duration-200 sm:w-56 sm:focus:w-72',
              )}
              onChange={(event) => {
                setQuery(event.target.value)
                setPage(1)
              }}
            />
          </label>
        </div>
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto pb-24">
        {/* The tour's mark stays on the list's place whether it shows items, a grid or nothing yet. */}
        <div data-tour="archive-list">{body}</div>
        {!loading && slice.total > 0 && (
          <PaginationBar
            page={slice.page}
            totalPages={slice.totalPages}
            totalCount={slice.total}
            perPage={perPage}
            onPageChange={setPage}
            onPerPageChange={(next) => {
              setPerPage(next)
              setPage(1)
            }}
          />
        )}
      </div>
      <SelectionBar
        selectedCount={selectedCount}
        onClearSelection={() => {
          setSelectedFolders(none)
          setSelectedSessions(none)
        }}
      >
        <Button size="sm" onClick={restoreSelection}>
          <ArchiveRestore aria-hidden="true" />
          {t('common.restore')}
        </Button>
      </SelectionBar>
    </div>
  )
}
