// Folders and sharing: the folder, people and access calls, the folder store and its hooks,
// and the dialogs that create, move, rename and share.
export * from './api/folderRecords'
export * from './api/foldersApi'
export * from './api/accessApi'
export * from './api/peopleApi'
export { listFoldersWithCounts } from './api/listFoldersWithCounts'
export { isSessionCurrent } from './api/isSessionCurrent'
export { FolderStore, useFolderStore, type FolderStoreState, type FolderSyncState } from './store/FolderStore'
export { useArchivedFolders, useFolderSync, useOwnFolders, useSharedFolders } from './store/folderHooks'
export { CreateFolderDialog, type CreateFolderDialogProps } from './components/CreateFolderDialog'
export { MoveToFolderDialog, type MoveToFolderDialogProps } from './components/MoveToFolderDialog'
export { RenameDialog, type RenameDialogProps } from './components/RenameDialog'
export { ShareFolderDialog, type ShareFolderDialogProps } from './components/ShareFolderDialog'
export { CollaboratorsDialog, type CollaboratorsDialogProps } from './components/CollaboratorsDialog'
export { PeoplePicker, type PeoplePickerMode, type PeoplePickerProps } from './people/PeoplePicker'
export { SelectedPeoplePanel, type SelectedPeoplePanelProps } from './people/SelectedPeoplePanel'
export type { PendingGrant } from './people/pendingGrants'
export { InviteStudentDialog } from './invitations/InviteStudentDialog'
export { BulkInviteDialog } from './invitations/BulkInviteDialog'
export { downloadBulkInviteTemplate } from './invitations/bulkInviteTemplate'
export { readBulkInviteFile } from './invitations/bulkInviteFile'
export {
  validateBulkInviteRows,
  maxBulkInviteRows,
  type BulkInviteRow,
  type BulkInviteRowError,
} from './invitations/bulkInviteRows'
export { grantThenShare, SharingNotSavedError, type GrantThenShareResult } from './sharing/grantThenShare'
export { SharedFoldersSection, type SharedFoldersSectionProps } from './views/SharedFoldersSection'
export { AllSessionsView, type AllSessionsViewProps } from './views/AllSessionsView'
export { FolderDetailView, folderViewDefaultPerPage, type FolderDetailViewProps } from './views/FolderDetailView'
export { FolderSelectionBar, type FolderSelectionBarProps } from './views/FolderSelectionBar'
export { FoldersAllView, foldersAllViewDefaultPerPage, type FoldersAllViewProps } from './views/FoldersAllView'
export { FolderDetailPage } from './pages/FolderDetailPage'
export { FoldersPage, SharedFoldersPage } from './pages/FolderListPage'
export { folderPageAccess, type FolderPageAccess } from './pages/folderPageAccess'
export { mergeFolderUploads, listAllSessionsWithUploads, folderUploadsPageSize } from './pages/folderUploads'
export { grantResultClass } from './sharing/saveAccessChange'
