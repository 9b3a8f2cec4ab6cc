import type { Editor } from '@tiptap/core'
import { TextSelection } from '@tiptap/pm/state'

/**
 * Writes one caption line as plain text (never read as HTML): into the first paragraph of a
 * blank transcript, else as a new last paragraph. A selection elsewhere stays where it was;
 * one at the end follows the new line.
 */
export function appendCaptionLine(editor: Editor, text: string): void {
  if (text === '') return
  const { state } = editor
  const { doc, schema } = state
  const first = doc.firstChild
  if (doc.textContent.trim() === '' && first?.isTextblock) {
    editor.view.dispatch(state.tr.insertText(text, 1, 1 + first.content.size))
    return
  }
  const paragraph = schema.nodes.paragraph
  if (!paragraph) return
  const { from, to } = state.selection
  const size = doc.content.size
  const atEnd = from >= size - 1
  const tr = state.tr.insert(size, paragraph.create(null, schema.text(text)))
  tr.setSelection(atEnd ? TextSelection.atEnd(tr.doc) : TextSelection.create(tr.doc, from, to))
  editor.view.dispatch(tr)
}

/** The transcript as HTML, or nothing while it holds no text. */
export function transcriptHtml(editor: Editor | null): string {
  if (!editor || editor.state.doc.textContent.trim() === '') return ''
  return editor.getHTML()
}
