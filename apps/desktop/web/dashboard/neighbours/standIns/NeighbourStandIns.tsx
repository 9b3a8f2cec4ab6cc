// Plain stand-ins for the views and dialogs of subsystems built beside the dashboard. Each
// takes the props its real part will take and shows only what a user needs to get by.
import { forwardRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { Folder, Pagination, Session, UploadSummary, User } from '../../../core/records'
import { BackButton, Button, ConfirmDialog, Input } from '../../../ui'
import type { NotesStatus } from '../../../sessions'
import type { PodiumActiveSession, UploadProgress } from './neighbourCalls'

export interface ProNotesQuote {
  totalAmount: number
  unitAmount?: number
  currency: string
}

const standIn = (name: string) => ({ 'data-stand-in': name })

export interface SearchInputProps {
  query: string
  onQueryChange: (text: string) => void
  searchHistory: string[]
  onRemoveSearch: (term: string) => void
  inputClassName?: string
  className?: string
  historyContainerId: string
}

export const SearchInput = forwardRef<HTMLInputElement, SearchInputProps>(function SearchInput(
  { query, onQueryChange, inputClassName, className },
  ref,
) {
  const { t } = useTranslation()
  return (
    <div className={className} {...standIn('SearchInput')}>
      <Input
        ref={ref}
        type="search"
        value={query}
        aria-label={t('dashboard.searchAriaLabel')}
        placeholder={t('dashboard.searchPlaceholder')}
        className={inputClassName}
        onChange={(event) => onQueryChange(event.target.value)}
      />
    </div>
  )
})

export interface SharedFoldersSectionProps {
  sharedFolders: Folder[]
  sharedFolderSessionCounts: Record<string, number>
  sharedFoldersSyncing: boolean
  isInstructor: boolean
  currentUserName: string
  isSearching: boolean
  searchQuery: string
  selectedSharedFolderIds: ReadonlySet<string>
  selectAllDisabled: boolean
  onSelectChange: (folderId: string, checked: boolean) => void
  onSelectAllChange: (ids: Set<string>) => void
  onViewAll: () => void
  onNavigateToFolder: (folderId: string) => void
  onArchiveFolder: (folderId: string) => Promise<void>
  onRenameStart: (target: { id: string; name: string }) => void
  onNavigateToInstructorPodium: (folderId: string) => void
  onDropOnFolder: (folderId: string) => void
  onClearSearch: () => void
  onShareDialogOpen: () => void
  onManageSharing: (folderId: string, title: string) => void
}

export function SharedFoldersSection({ sharedFolders, isInstructor, searchQuery, onNavigateToFolder }: SharedFoldersSectionProps) {
  const { t } = useTranslation()
  const wanted = searchQuery.trim().toLowerCase()
  const shown = sharedFolders.filter((folder) => folder.title.toLowerCase().includes(wanted))
  const title = t(isInstructor ? 'dashboard.instructorSharedFolders' : 'dashboard.sharedFolders')
  return (
    <section aria-label={title} {...standIn('SharedFoldersSection')}>
      <h2 className="mb-2 text-lg font-semibold">{title} ({shown.length})</h2>
      <ul className="flex flex-col gap-1">
        {shown.map((folder) => (
          <li key={folder.localId}>
            <button type="button" className="text-sm hover:underline" onClick={() => onNavigateToFolder(folder.localId)}>
              {folder.title}
            </button>
          </li>
        ))}
      </ul>
    </section>
  )
}

export interface AllSessionsViewProps {
  sessions: Session[]
  allSessions: Session[] | null
  sessionsPagination: Pagination | null
  sessionsPage: number
  sessionsSyncing: boolean
  sessionsPerPage: number
  onSessionsPageChange: (page: number) => void
  onSessionsPerPageChange: (perPage: number) => void
  onSearchStart: () => void
  folders: Folder[]
  onMoveSessionsToFolder: (localIds: string[], folderId: string) => Promise<void>
  onCreateFolder: (title: string, isShared: boolean) => Promise<void>
  onNavigateBack: () => void
  onOpenSession: (sessionId: string) => void
  onArchiveSession: (sessionId: string) => Promise<void>
  onRenameSession: (sessionId: string, title: string) => Promise<void>
  onCopySessionId: (sessionId: string) => void
  onUploadSupplementary: (sessionId: string, file: File, onProgress: UploadProgress) => Promise<string>
  onDeleteSupplementary: (uploadId: string) => Promise<void>
  onDownloadSupplementary: (uploadId: string) => Promise<string>
  onRequestProNotes: (localId: string) => void
  noteStatuses: ReadonlyMap<string, NotesStatus>
}

export function AllSessionsView({ sessions, onNavigateBack, onOpenSession }: AllSessionsViewProps) {
  const { t } = useTranslation()
  return (
    <section className="flex flex-col gap-3 p-4" {...standIn('AllSessionsView')}>
      <BackButton label={t('common.back')} onClick={onNavigateBack} />
      <h1 className="text-xl font-semibold">{t('dashboard.mySessions')}</h1>
      <ul className="flex flex-col gap-1">
        {sessions.map((session) => (
          <li key={session.localId}>
            <button type="button" className="text-sm hover:underline" onClick={() => onOpenSession(session.localId)}>
              {session.title}
            </button>
          </li>
        ))}
      </ul>
    </section>
  )
}

export interface ProNotesDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  sessionTitle: string
  duration: number | null
  isOrganisationUser: boolean
  organisationTurnaroundHours: number | null
  onGetQuote: (turnaround: '24hours' | '48hours') => Promise<ProNotesQuote>
  onConfirmOrder: () => void
}

export function ProNotesDialog({ open, onOpenChange, sessionTitle, organisationTurnaroundHours, onGetQuote, onConfirmOrder }: ProNotesDialogProps) {
  const { t } = useTranslation()
  const [loading, setLoading] = useState(false)
  const turnaround = organisationTurnaroundHours !== null && organisationTurnaroundHours <= 24 ? '24hours' : '48hours'
  const order = async () => {
    setLoading(true)
    try {
      await onGetQuote(turnaround)
      onConfirmOrder()
    } finally {
      setLoading(false)
    }
  }
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={onOpenChange}
      title={t('dashboard.requestProNotes')}
      description={sessionTitle}
      loading={loading}
      onConfirm={() => void order().catch((error: unknown) => toast.error(error instanceof Error ? error.message : String(error)))}
      contentAttributes={standIn('ProNotesDialog')}
    />
  )
}

export interface ActivePodiumSessionBannerProps {
  session: PodiumActiveSession
  onView: () => void
  onStop: () => void
}

export function ActivePodiumSessionBanner({ session, onView, onStop }: ActivePodiumSessionBannerProps) {
  const { t } = useTranslation()
  return (
    <div role="status" aria-live="polite" className="mx-4 mt-4 flex items-center gap-3 rounded-xl border p-3" {...standIn('ActivePodiumSessionBanner')}>
      <span className="flex-1 text-sm font-medium">
        {t('podium.banner.activeTitle')}: {session.podium.name ?? t('podium.banner.unnamedPodium')}
      </span>
      <Button variant="outline" size="sm" onClick={onView}>
        {t('podium.banner.view')}
      </Button>
      <Button variant="destructive" size="sm" onClick={onStop}>
        {t('podium.banner.stop')}
      </Button>
    </div>
  )
}

export interface SupplementaryDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  sessionId: string
  sessionTitle: string
  existingUploads: UploadSummary[]
  onUpload: (sessionId: string, file: File, onProgress: UploadProgress) => Promise<string>
  onDelete: (sessionId: string, uploadId: string) => Promise<void>
  onDownload: (uploadId: string) => Promise<string>
}

export function SupplementaryDialog({ open, onOpenChange, sessionTitle, existingUploads }: SupplementaryDialogProps) {
  const { t } = useTranslation()
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={onOpenChange}
      title={t('dashboard.addSupplementary')}
      description={sessionTitle}
      cancelLabel={null}
      confirmLabel={t('common.close')}
      onConfirm={() => onOpenChange(false)}
      contentAttributes={standIn('SupplementaryDialog')}
    >
      <ul className="text-sm">
        {existingUploads.map((upload) => (
          <li key={upload.id}>{upload.filename}</li>
        ))}
      </ul>
    </ConfirmDialog>
  )
}

export interface UploadViewProps {
  onUpload: (file: File, title: string, filename: string, durationMs: number | null, onProgress: UploadProgress) => Promise<string | null>
  onPollTranscription: (uploadId: string, setStatus: (text: string) => void) => void
  onCancel: () => void
  onComplete: () => void
  onNavigateHome: () => void
}

export function UploadView({ onUpload, onPollTranscription, onCancel, onComplete }: UploadViewProps) {
  const { t } = useTranslation()
  const [status, setStatus] = useState('')
  const send = async (file: File) => {
    const uploadId = await onUpload(file, file.name, file.name, null, () => {})
    if (uploadId && /^(audio|video)\//.test(file.type)) {
      setStatus('Transcribing...0%')
      onPollTranscription(uploadId, setStatus)
    } else onComplete()
  }
  return (
    <section className="flex flex-col gap-3 p-4" {...standIn('UploadView')}>
      <BackButton label={t('common.back')} onClick={onCancel} />
      <input
        type="file"
        aria-label={t('dashboard.upload')}
        onChange={(event) => {
          const file = event.target.files?.[0]
          if (file) void send(file).catch(() => toast.error(t('upload.uploadError')))
        }}
      />
      {status && <p role="status">{status}</p>}
    </section>
  )
}

export interface ProfileViewProps {
  user: User
  onNavigateHome: () => void
  onLogout: () => void
}

export function ProfileView({ user, onNavigateHome, onLogout }: ProfileViewProps) {
  const { t } = useTranslation()
  return (
    <section className="flex flex-col gap-3 p-4" {...standIn('ProfileView')}>
      <BackButton label={t('common.back')} onClick={onNavigateHome} />
      <h1 className="text-xl font-semibold">{t('profile.title')}</h1>
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-sm">
        <dt>{t('profile.firstName')}</dt>
        <dd>{user.name.firstName}</dd>
        <dt>{t('profile.lastName')}</dt>
        <dd>{user.name.lastName}</dd>
        <dt>{t('profile.email')}</dt>
        <dd>{user.email}</dd>
      </dl>
      <Button variant="outline" className="w-fit" onClick={onLogout}>
        {t('nav.signOut')}
      </Button>
    </section>
  )
}
