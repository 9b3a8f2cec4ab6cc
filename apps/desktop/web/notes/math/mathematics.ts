import type { Editor } from '@tiptap/core'
import { Mathematics } from '@tiptap/extension-mathematics'
import type { Node as ProseMirrorNode } from '@tiptap/pm/model'
import type { KatexOptions } from 'katex'

/** A malformed formula is drawn with its error marked instead of throwing. */
export const katexOptions: KatexOptions = { throwOnError: false }

export type MathKind = 'inline' | 'block'

/** The formula a click or the toolbar targets. */
export interface MathRequest {
  latex: string
  pos: number
  kind: MathKind
}

export type MathDialogState =
  { mode: 'insert'; initialLatex: string } | { mode: 'edit'; initialLatex: string; request: MathRequest }

export const mathPreviewDelayMs = 200

const nodeTypeOf: Record<MathKind, string> = { inline: 'inlineMath', block: 'blockMath' }

function requestFor(node: ProseMirrorNode, pos: number, kind: MathKind): MathRequest {
  const latex: unknown = node.attrs.latex
  return { latex: typeof latex === 'string' ? latex : '', pos, kind }
}

/** Inline and block formulas drawn by KaTeX; a click on one reports it. */
export function createMathematicsExtension(callback: (request: MathRequest) => void) {
  return Mathematics.configure({
    katexOptions,
    inlineOptions: { onClick: (node, pos) => callback(requestFor(node, pos, 'inline')) },
    blockOptions: { onClick: (node, pos) => callback(requestFor(node, pos, 'block')) },
  })
}

/** Inserts an inline formula at the selection, replacing what is selected. */
export function insertInlineMath(editor: Editor, latex: string): void {
  const source = latex.trim()
  if (source === '') return
  editor
    .chain()
    .focus()
    .insertContent({ type: 'inlineMath', attrs: { latex: source } })
    .run()
}

/** Sets the source of the formula a request names; nothing when it is gone. */
export function applyMathEdit(editor: Editor, request: MathRequest, latex: string): void {
  const source = latex.trim()
  const node = editor.state.doc.nodeAt(request.pos)
  if (source === '' || !node || node.type.name !== nodeTypeOf[request.kind]) return
  editor
    .chain()
    .focus()
    .command(({ tr }) => {
      tr.setNodeMarkup(request.pos, undefined, { ...node.attrs, latex: source })
      return true
    })
    .run()
}

/** What the toolbar's formula button opens: the selected formula, or the selected text as a new one. */
export function mathDialogFromSelection(editor: Editor): MathDialogState {
  const { selection, doc } = editor.state
  const selected = 'node' in selection ? (selection.node as ProseMirrorNode | undefined) : undefined
  if (selected && (selected.type.name === 'inlineMath' || selected.type.name === 'blockMath')) {
    const request = requestFor(selected, selection.from, selected.type.name === 'inlineMath' ? 'inline' : 'block')
    return { mode: 'edit', initialLatex: request.latex, request }
  }
  return { mode: 'insert', initialLatex: doc.textBetween(selection.from, selection.to, '') }
}
