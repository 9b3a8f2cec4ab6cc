import type { Editor } from '@tiptap/core'
import type { JSONContent } from '@tiptap/core'

/** Text as nodes, one paragraph a line: nothing in it is read as markup. */
function textNodes(text: string): JSONContent | JSONContent[] {
  const lines = text.split(/\r?\n/)
  if (lines.length === 1) return { type: 'text', text }
  return lines.map((line) => ({ type: 'paragraph', content: line === '' ? [] : [{ type: 'text', text: line }] }))
}

/**
 * Puts text (an AI answer, say) over the selection as the characters it holds, so
 * "use <b> for bold" stays those words.
 */
export function insertPlainText(editor: Editor, text: string): boolean {
  if (text === '') return editor.chain().focus().deleteSelection().run()
  return editor.chain().focus().insertContent(textNodes(text)).run()
}
