import type { Editor } from '@tiptap/core'
import { useEditorState } from '@tiptap/react'
import { baseFontSize } from './editorOptions'

export interface ToolbarState {
  canUndo: boolean
  canRedo: boolean
  fontSize: string
  heading: number | null
  bold: boolean
  italic: boolean
  underline: boolean
  strike: boolean
  bulletList: boolean
  orderedList: boolean
  taskList: boolean
  blockquote: boolean
  codeBlock: boolean
  link: boolean
  highlight: boolean
  subscript: boolean
  superscript: boolean
  align: string | null
}

function currentHeading(editor: Editor): number | null {
  for (const level of [1, 2, 3]) if (editor.isActive('heading', { level })) return level
  return null
}

function currentAlign(editor: Editor): string | null {
  for (const align of ['left', 'center', 'right', 'justify']) if (editor.isActive({ textAlign: align })) return align
  return null
}

/** What the toolbar shows, read again after every transaction of the editor. */
export function readToolbarState(editor: Editor): ToolbarState {
  const size: unknown = editor.getAttributes('textStyle').fontSize
  return {
    canUndo: editor.can().undo(),
    canRedo: editor.can().redo(),
    fontSize: typeof size === 'string' && size !== '' ? size : baseFontSize,
    heading: currentHeading(editor),
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    bulletList: editor.isActive('bulletList'),
    orderedList: editor.isActive('orderedList'),
    taskList: editor.isActive('taskList'),
    blockquote: editor.isActive('blockquote'),
    codeBlock: editor.isActive('codeBlock'),
    link: editor.isActive('link'),
    highlight: editor.isActive('highlight'),
    subscript: editor.isActive('subscript'),
    superscript: editor.isActive('superscript'),
    align: currentAlign(editor),
  }
}

export function useToolbarState(editor: Editor | null): ToolbarState | null {
  return useEditorState({ editor, selector: ({ editor: current }) => (current ? readToolbarState(current) : null) })
}
