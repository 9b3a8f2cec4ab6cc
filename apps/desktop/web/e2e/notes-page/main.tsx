import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import { Toaster } from 'sonner'
import { HocuspocusProvider } from '@hocuspocus/provider'
import type { Editor } from '@tiptap/core'
import * as Y from 'yjs'
import '../../index.css'
import '../../i18n'
import { login } from '../../core/auth'
import { setApiBaseUrl } from '../../core/http'
import { countImagesWithoutAltText, NoteEditor, notesDocumentName, roomOptionsFor } from '../../notes'
import { connectionToken } from '../../notes/collaboration/connectionToken'

// ?api=…&collab=…&room=…&email=…&password=…&name=…[&editable=false]
const query = new URLSearchParams(location.search)
const need = (name: string) => {
  const value = query.get(name)
  if (value === null) throw new Error(`The page needs ?${name}=`)
  return value
}

declare global {
  interface Window {
    noteEditor: Editor | null
    imagesWithoutAltText: () => number
    /** A bare shared document on a room, without an editor: the bench's baseline. */
    openBareRoom: (room: string) => Promise<{ text: Y.Text; synced: Promise<void> }>
  }
}

setApiBaseUrl(need('api'))
await login(need('email'), need('password'), true)

window.noteEditor = null
window.imagesWithoutAltText = () => countImagesWithoutAltText(window.noteEditor)
window.openBareRoom = async (room) => {
  const document = new Y.Doc()
  const name = notesDocumentName(room)
  let synced: () => void = () => {}
  const done = new Promise<void>((resolve) => (synced = resolve))
  new HocuspocusProvider({
    url: need('collab'),
    name,
    document,
    token: connectionToken(name, undefined),
    onSynced: () => synced(),
  })
  return { text: document.getText('bench'), synced: done }
}

const root = document.getElementById('root')
if (!root) throw new Error('The page has no #root element')
createRoot(root).render(
  <StrictMode>
    <div style={{ height: '100vh' }}>
      <NoteEditor
        collaboration={roomOptionsFor({ serverUrl: need('collab'), userName: need('name') }, need('room'))}
        editable={query.get('editable') !== 'false'}
        emptyReadOnlyMessage={query.get('editable') === 'false' ? 'Nothing here yet.' : undefined}
        onEditorReady={(editor) => (window.noteEditor = editor)}
      />
    </div>
    <Toaster />
  </StrictMode>,
)
