import { useEffect, type RefObject } from 'react'
import type { Editor } from '@tiptap/react'
import { NotesInsertPayload, popoutEvents } from '../../../core/records'
import { busSendToMain, subscribeSessionEvent } from '../popoutBus'

/**
 * Puts the main window's inserts at the end of this window's note, and acknowledges each one
 * only once the editor applied it: the main window counts no insert that did not land.
 */
export function useNotesInsertReceiver(sessionId: string, editor: RefObject<Editor | null>): void {
  useEffect(
    () =>
      subscribeSessionEvent(popoutEvents.notesInsert, NotesInsertPayload, sessionId, ({ html, insertId }) => {
        const current = editor.current
        if (!current || current.isDestroyed) return
        if (current.chain().focus('end').insertContent(html).run())
          void busSendToMain(popoutEvents.notesInsertAck, { sessionId, insertId })
      }),
    [editor, sessionId],
  )
}
