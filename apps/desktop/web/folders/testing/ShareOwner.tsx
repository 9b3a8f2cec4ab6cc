import { useState } from 'react'
import { Toaster } from 'sonner'
import { grantFolderAccess, loadFolderAccess, revokeFolderAccess } from '../api/accessApi'
import { inviteStudents, searchStudents } from '../api/peopleApi'
import { ShareFolderDialog, type ShareFolderDialogProps } from '../components/ShareFolderDialog'

/** The share dialog as an owner holds it, wired to the real calls; tests may replace any of them. */
export function ShareOwner({
  folderId,
  folderTitle = 'Biology',
  ...overrides
}: { folderId: string } & Partial<ShareFolderDialogProps>) {
  const [open, setOpen] = useState(true)
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Manage sharing
      </button>
      <output data-testid="open">{String(open)}</output>
      <ShareFolderDialog
        open={open}
        onToggleDialog={setOpen}
        folderId={folderId}
        folderTitle={folderTitle}
        onLoadAccess={(id) => loadFolderAccess(id)}
        onGrantAccess={(id, grants) => grantFolderAccess(id, grants)}
        onRevokeAccess={revokeFolderAccess}
        onSearch={searchStudents}
        onInviteStudents={inviteStudents}
        {...overrides}
      />
      <Toaster position="bottom-right" />
    </>
  )
}
