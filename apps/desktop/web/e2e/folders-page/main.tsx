// Signs in with the account named in the address, then holds the share dialog of one folder
// open with the real folder, people and access calls.
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import { Toaster } from 'sonner'
import './folders-page.css'
import '../../i18n'
import { login } from '../../core/auth'
import { setApiBaseUrl } from '../../core/http'
import {
  grantFolderAccess,
  inviteStudents,
  loadFolderAccess,
  revokeFolderAccess,
  searchStudents,
  ShareFolderDialog,
} from '../../folders'

const params = new URLSearchParams(location.search)
const setting = (name: string) => {
  const value = params.get(name)
  if (!value) throw new Error(`The page needs ?${name}=`)
  return value
}

function SharePage({ folderId }: { folderId: string }) {
  const [open, setOpen] = useState(true)
  return (
    <main>
      <button type="button" onClick={() => setOpen(true)}>
        Manage sharing
      </button>
      <ShareFolderDialog
        open={open}
        onToggleDialog={setOpen}
        folderId={folderId}
        folderTitle="Shared biology"
        onLoadAccess={(id) => loadFolderAccess(id)}
        onGrantAccess={(id, grants) => grantFolderAccess(id, grants)}
        onRevokeAccess={revokeFolderAccess}
        onSearch={searchStudents}
        onInviteStudents={inviteStudents}
      />
      <Toaster position="bottom-right" />
    </main>
  )
}

async function start() {
  setApiBaseUrl(setting('api'))
  await login(setting('email'), setting('password'), true)
  const root = document.getElementById('root')
  if (!root) throw new Error('The page has no #root element')
  createRoot(root).render(
    <StrictMode>
      <SharePage folderId={setting('folder')} />
    </StrictMode>,
  )
}

void start()
