import { useState, type ReactNode } from 'react'
import type { Session } from '../../core/records'
import { PaginationBar, totalPagesOf, useBoundedPage } from '../../sessions'
import { RenameDialog } from '../components/RenameDialog'
import { SupplementaryDialog, type SupplementaryDialogProps } from '../../uploads'

export interface RenameTarget {
  id: string
  name: string
}

/** Cards of a full-page list: 2 to a row, 3 from 640 px, 4 from 768 px, 5 from 1024 px. */
export function CardGrid({ children }: { children: ReactNode }) {
  return <div className="grid grid-cols-2 gap-4 sm:grid-cols-3 md:grid-cols-4 lg:grid-cols-5">{children}</div>
}

/**
 * Page and page size of a list of `count` rows paged here; a new page size starts again at
 * page 1, and a list that shrinks under the current page lands on its last page.
 */
export function useClientPaging(initialPerPage: number, count: number) {
  const [perPage, setPerPage] = useState(initialPerPage)
  const totalPages = totalPagesOf(count, perPage)
  const [page, setPage] = useBoundedPage(totalPages)
  const changePerPage = (size: number) => {
    setPerPage(size)
    setPage(1)
  }
  return { page, setPage, perPage, changePerPage, totalPages }
}

/** The pager of a list paged here, with its total. */
export function ClientPager({ paging, count }: { paging: ReturnType<typeof useClientPaging>; count: number }) {
  return (
    <div className="mt-4">
      <PaginationBar
        page={paging.page}
        totalPages={paging.totalPages}
        totalCount={count}
        perPage={paging.perPage}
        onPageChange={paging.setPage}
        onPerPageChange={paging.changePerPage}
      />
    </div>
  )
}

/** The rename dialog of one list item while a target is set; a confirmed name clears it. */
export function RenameTargetDialog({
  target,
  itemType,
  onRename,
  onDone,
}: {
  target: RenameTarget | null
  itemType: 'folder' | 'session'
  onRename: (id: string, name: string) => Promise<void>
  onDone: () => void
}) {
  if (!target) return null
  return (
    <RenameDialog
      open
      onOpenChange={(open) => {
        if (!open) onDone()
      }}
      currentName={target.name}
      itemType={itemType}
      onConfirm={async (name) => {
        await onRename(target.id, name)
        onDone()
      }}
    />
  )
}

/** The supplementary files of one session while its id is set; closing clears it. */
export function SessionFilesDialog({
  sessionId,
  sessions,
  onDone,
  ...calls
}: {
  sessionId: string | null
  /** Where the session's title and uploads are looked up. */
  sessions: readonly Session[]
  onDone: () => void
} & Pick<SupplementaryDialogProps, 'onUpload' | 'onDelete' | 'onDownload'>) {
  if (!sessionId) return null
  const session = sessions.find((candidate) => candidate.localId === sessionId)
  return (
    <SupplementaryDialog
      open
      onOpenChange={(open) => {
        if (!open) onDone()
      }}
      sessionId={sessionId}
      sessionTitle={session?.title ?? ''}
      existingUploads={session?.uploads ?? []}
      {...calls}
    />
  )
}
