import { useState } from 'react'
import { Toaster } from 'sonner'
import { callAs, createAccount, seedOrganisation, signInAs, type LocalServer, type TestAccount } from '../../test/localServer'
import { grantFolderAccess, loadFolderAccess, revokeFolderAccess } from '../api/accessApi'
import { inviteStudents, searchStudents } from '../api/peopleApi'
import { ShareFolderDialog, type ShareFolderDialogProps } from './ShareFolderDialog'

export interface SharingScene {
  instructor: TestAccount
  students: TestAccount[]
  folderId: string
}

/** An instructor with students in one organisation, and a folder of the instructor's. */
export async function sharingScene(server: LocalServer, studentNames: string[]): Promise<SharingScene> {
  const instructor = await createAccount(server, 'Iris', 'Owner')
  const students: TestAccount[] = []
  for (const name of studentNames) students.push(await createAccount(server, name, 'Student'))
  await seedOrganisation(server, [[instructor, 'instructor'], ...students.map((student) => [student, 'student'] as [TestAccount, 'student'])])
  await signInAs(server, instructor)
  const folder = await callAs(server, instructor, 'POST', '/self/folders', { title: 'Biology', localFolderId: 'x' })
  return { instructor, students, folderId: folder.json.data.id }
}

export async function grantedIds(server: LocalServer, scene: SharingScene, role = 'viewer'): Promise<string[]> {
  const answer = await callAs(server, scene.instructor, 'GET', `/self/folders/${scene.folderId}/access${role === 'author' ? '?role=author' : ''}`)
  return (answer.json.data.grants as { userId: string }[]).map((grant) => grant.userId).sort()
}

export function ShareOwner({ folderId, ...overrides }: { folderId: string } & Partial<ShareFolderDialogProps>) {
  const [open, setOpen] = useState(true)
  return (
    <>
      <output data-testid="open">{String(open)}</output>
      <ShareFolderDialog
        open={open}
        onToggleDialog={setOpen}
        folderId={folderId}
        folderTitle="Biology"
        onLoadAccess={(id) => loadFolderAccess(id)}
        onGrantAccess={(id, grants) => grantFolderAccess(id, grants)}
        onRevokeAccess={revokeFolderAccess}
        onSearch={searchStudents}
        onInviteStudents={inviteStudents}
        {...overrides}
      />
      <Toaster />
    </>
  )
}
