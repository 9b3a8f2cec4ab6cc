import type { Extensions } from '@tiptap/core'
import type { HocuspocusProvider } from '@hocuspocus/provider'
import Collaboration from '@tiptap/extension-collaboration'
import CollaborationCaret from '@tiptap/extension-collaboration-caret'
import Highlight from '@tiptap/extension-highlight'
import { TaskItem, TaskList } from '@tiptap/extension-list'
import Subscript from '@tiptap/extension-subscript'
import Superscript from '@tiptap/extension-superscript'
import TextAlign from '@tiptap/extension-text-align'
import { Color, FontFamily, FontSize, TextStyle } from '@tiptap/extension-text-style'
import { Placeholder } from '@tiptap/extensions'
import StarterKit, { type StarterKitOptions } from '@tiptap/starter-kit'
import type * as Y from 'yjs'
import { themeTokens } from '../../ui'
import { NoteImage } from '../images/NoteImage'
import { isAllowedNoteLink } from '../links/noteLinks'
import { createMathematicsExtension, type MathRequest } from '../math/mathematics'
import { renderCaret, renderSelection } from './noteCaret'
import { NoteTypography } from './noteTypography'

export interface BoundRoom {
  document: Y.Doc
  provider: HocuspocusProvider
  user: { name?: string | undefined; color?: string | undefined } | undefined
}

export interface NoteExtensionsOptions {
  placeholder: string
  room: BoundRoom | null
  onMathClick: (request: MathRequest) => void
}

export const linkClass = 'text-primary underline cursor-pointer'
export const textAlignments = ['left', 'center', 'right', 'justify']

/** What a note may contain, in the order the editor applies it. */
export function buildNoteExtensions({ placeholder, room, onMathClick }: NoteExtensionsOptions): Extensions {
  const starterKit: Partial<StarterKitOptions> = {
    link: {
      openOnClick: false,
      HTMLAttributes: { class: linkClass },
      isAllowedUri: (url, context) => isAllowedNoteLink(url, context.defaultValidate),
    },
  }
  // With a shared document, undo and redo are the document's own (this client's changes only).
  if (room) starterKit.undoRedo = false

  const extensions: Extensions = [
    StarterKit.configure(starterKit),
    NoteTypography,
    Highlight.configure({ multicolor: true }),
    Subscript,
    Superscript,
    createMathematicsExtension(onMathClick),
    Color,
    TextStyle,
    FontFamily,
    FontSize,
    TextAlign.configure({ types: ['heading', 'paragraph'], alignments: textAlignments }),
    NoteImage,
    TaskList,
    TaskItem.configure({ nested: true }),
    Placeholder.configure({ placeholder }),
  ]
  if (room) {
    const cursor = themeTokens.color['collab-cursor']
    const user = room.user?.name
      ? { name: room.user.name, color: room.user.color ?? cursor }
      : { name: 'Anonymous', color: cursor }
    extensions.push(
      Collaboration.configure({ document: room.document }),
      CollaborationCaret.configure({
        provider: room.provider,
        user,
        render: renderCaret,
        selectionRender: renderSelection,
      }),
    )
  }
  return extensions
}
