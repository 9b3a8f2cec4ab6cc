import { act, render, screen } from '@testing-library/react'
import { Editor } from '@tiptap/core'
import Collaboration from '@tiptap/extension-collaboration'
import { TextSelection } from '@tiptap/pm/state'
import StarterKit from '@tiptap/starter-kit'
import { createRef } from 'react'
import * as Y from 'yjs'
import { renderWithProviders } from '../../test/render'
import { appendCaptionLine, transcriptHtml } from './appendCaptionLine'
import { CaptionEditor, type CaptionEditorHandle } from './CaptionEditor'

/** A captioner's editor on a room document, as the caption pages make it. */
function editorOn(ydoc: Y.Doc): Editor {
  return new Editor({
    extensions: [
      StarterKit.configure({ undoRedo: false }),
      Collaboration.configure({ document: ydoc, field: 'default' }),
    ],
  })
}

const paragraphs = (editor: Editor) => {
  const texts: string[] = []
  editor.state.doc.forEach((node) => texts.push(node.textContent))
  return texts
}

function select(editor: Editor, from: number, to = from) {
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, from, to)))
}

describe('appendCaptionLine', () => {
  let editors: Editor[] = []
  const make = (ydoc = new Y.Doc()) => {
    const editor = editorOn(ydoc)
    editors.push(editor)
    return editor
  }
  afterEach(() => {
    for (const editor of editors) editor.destroy()
    editors = []
  })

  it.each([
    ['an empty transcript', ''],
    ['a transcript of blanks', '   '],
  ])('fills the first paragraph of %s instead of adding one', (_what, blanks) => {
    const editor = make()
    if (blanks) editor.commands.insertContent(blanks)
    appendCaptionLine(editor, 'Good morning')
    expect(paragraphs(editor)).toEqual(['Good morning'])
    expect(editor.state.selection.from).toBe(1 + 'Good morning'.length)
  })

  it('changes nothing for an empty line', () => {
    const editor = make()
    appendCaptionLine(editor, 'First')
    appendCaptionLine(editor, '')
    expect(paragraphs(editor)).toEqual(['First'])
  })

  it('adds a last paragraph; a caret in the middle stays, one at the end follows', () => {
    const editor = make()
    appendCaptionLine(editor, 'First line')
    appendCaptionLine(editor, 'Second line')
    select(editor, 3, 6)
    appendCaptionLine(editor, 'Third line')
    expect(paragraphs(editor)).toEqual(['First line', 'Second line', 'Third line'])
    expect([editor.state.selection.from, editor.state.selection.to]).toEqual([3, 6])

    select(editor, editor.state.doc.content.size - 1)
    appendCaptionLine(editor, 'Fourth line')
    expect(editor.state.selection.from).toBe(editor.state.doc.content.size - 1)
  })

  it('writes a line as text, never as markup', () => {
    const editor = make()
    appendCaptionLine(editor, 'before')
    appendCaptionLine(editor, '<img src=x onerror=alert(1)><b>bold</b>')
    expect(paragraphs(editor)[1]).toBe('<img src=x onerror=alert(1)><b>bold</b>')
    expect(transcriptHtml(editor)).not.toContain('<img')
  })

  it('undoes an appended line as the captioner own change, and never a remote edit', () => {
    const ydoc = new Y.Doc()
    const remote = new Y.Doc()
    // Two clients of one room: every update of either reaches the other.
    ydoc.on(
      'update',
      (update: Uint8Array, origin: unknown) => origin !== 'remote' && Y.applyUpdate(remote, update, 'remote'),
    )
    remote.on(
      'update',
      (update: Uint8Array, origin: unknown) => origin !== 'remote' && Y.applyUpdate(ydoc, update, 'remote'),
    )
    const local = make(ydoc)
    const other = make(remote)
    appendCaptionLine(local, 'Captioned line')
    appendCaptionLine(other, 'Remote line')
    expect(paragraphs(local)).toEqual(['Captioned line', 'Remote line'])
    local.commands.undo()
    expect(paragraphs(local)).toEqual(['Remote line'])
    expect(paragraphs(other)).toEqual(['Remote line'])
  })

  it('gives no HTML for a transcript without text', () => {
    const editor = make()
    expect(transcriptHtml(editor)).toBe('')
    expect(transcriptHtml(null)).toBe('')
    appendCaptionLine(editor, 'Words')
    expect(transcriptHtml(editor)).toBe('<p>Words</p>')
  })
})

describe('CaptionEditor', () => {
  it('edits with its toolbar; read-only it has neither, shows the partial line and keeps text selectable', () => {
    const ydoc = new Y.Doc()
    const handle = createRef<CaptionEditorHandle>()
    const { unmount } = renderWithProviders(<CaptionEditor ydoc={ydoc} ref={handle} />)
    expect(screen.getByRole('toolbar', { name: 'Formatting toolbar' })).toBeInTheDocument()
    const editable = screen.getByRole('textbox', { name: 'Caption transcript — editable' })
    expect(editable).toHaveAttribute('spellcheck', 'true')
    act(() => handle.current?.appendText('Shared line'))
    unmount()

    render(<CaptionEditor ydoc={ydoc} editable={false} partialText="still hearing" />)
    expect(screen.queryByRole('toolbar')).toBeNull()
    const reader = screen.getByRole('textbox', { name: 'Caption transcript' })
    expect(reader).toHaveAttribute('spellcheck', 'false')
    expect(reader).toHaveTextContent('Shared line')
    const partial = screen.getByText('still hearing')
    expect(partial).toHaveAttribute('aria-hidden', 'true')
  })
})
