import { useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { isInstructor as isInstructorUser } from '../../core/auth/roles'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import { grantFolderAccess, loadFolderAccess, revokeFolderAccess } from '../api/accessApi'
import { archiveFolder, updateFolder } from '../api/foldersApi'
import { inviteStudents, searchStudents } from '../api/peopleApi'
import { useFolderStore } from '../store/FolderStore'
import { useFolderSync, useOwnFolders, useSharedFolders } from '../store/folderHooks'
import { FoldersAllView } from '../views/FoldersAllView'

const refreshFolders = () => useFolderStore.getState().refresh()

/** `/folders` (the user's own folders) and `/shared-folders`: one page with a shared flag. */
function FolderListPage({ shared }: { shared: boolean }) {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const user = useAuthStore((state) => state.user)
  useFolderSync()
  const own = useOwnFolders()
  const sharedList = useSharedFolders()
  const { folders, sessionCounts, syncState } = shared ? sharedList : own
  const isInstructor = isInstructorUser(user)
  // Managing: every own folder; shared folders for instructors only.
  const manages = !shared || isInstructor
  const title = !shared
    ? t('dashboard.myFolders')
    : isInstructor
      ? t('dashboard.instructorSharedFolders')
      : t('dashboard.sharedFolders')

  return (
    <FoldersAllView
      title={title}
      folders={folders}
      sessionCounts={sessionCounts}
      loading={syncState === 'syncing'}
      isShared={shared}
      isInstructor={isInstructor}
      currentUserName={user?.name.fullName ?? ''}
      onNavigateBack={() => void navigate({ to: '/dashboard' })}
      onNavigateToFolder={(folderId) => void navigate({ to: '/folder/$folderId', params: { folderId } })}
      onArchiveFolder={async (folderId) => {
        // Nothing is archived for someone who does not manage this list: no call, and no word of success.
        if (!manages) return false
        await archiveFolder(folderId)
        await refreshFolders()
      }}
      onRenameFolder={async (folderId, name) => {
        await updateFolder({ remoteFolderId: folderId, title: name })
        await refreshFolders()
      }}
      onRecord={
        shared
          ? (folderId) => void navigate({ to: '/instructorpodium', search: { sharedfolder: folderId } })
          : undefined
      }
      {...(manages
        ? {
            onLoadAccess: (folderId: string) => loadFolderAccess(folderId, 'viewer'),
            onGrantAccess: (folderId: string, grants: { userId: string }[]) =>
              grantFolderAccess(folderId, grants, 'viewer'),
            onRevokeAccess: revokeFolderAccess,
            onSearchStudents: searchStudents,
            onInviteStudents: inviteStudents,
          }
        : {})}
    />
  )
}

export function FoldersPage() {
  return <FolderListPage shared={false} />
}

export function SharedFoldersPage() {
  return <FolderListPage shared />
}
