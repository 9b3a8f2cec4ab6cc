import { act, fireEvent, render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import type { Editor } from '@tiptap/core'
import { applyAltTexts, countImagesWithoutAltText, listAltTextImages } from '../images/altTextImages'
import { applyMathEdit, insertInlineMath, mathDialogFromSelection } from '../math/mathematics'
import { insertPlainText } from './insertPlainText'
import { NoteEditor, type NoteEditorProps } from './NoteEditor'

// jsdom has no clipboard events; the editor's paste path only needs the type to exist.
globalThis.ClipboardEvent ??= class extends Event {
  clipboardData = null
} as unknown as typeof ClipboardEvent

const png =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII='

async function mountEditor(props: NoteEditorProps = {}) {
  let editor: Editor | null = null
  const view = render(<NoteEditor {...props} onEditorReady={(ready) => (editor = ready)} />)
  await waitFor(() => expect(editor).not.toBeNull())
  return { ...view, editor: editor as unknown as Editor }
}

/** Text as typed: input rules see it, as they do keystrokes. */
function typeText(editor: Editor, text: string) {
  for (const character of text) {
    act(() => {
      const { from, to } = editor.state.selection
      const handled = editor.view.someProp('handleTextInput', (handler) =>
        handler(editor.view, from, to, character, () => editor.state.tr),
      )
      if (!handled) editor.view.dispatch(editor.state.tr.insertText(character, from, to))
    })
  }
}

describe('NoteEditor', () => {
  it.each([true, false])('is a text box named for the note (editable: %s)', async (editable) => {
    const { editor } = await mountEditor({ editable })
    expect(screen.getByRole('textbox', { name: 'Note text' })).toBe(editor.view.dom)
  })

  it('keeps a pasted javascript: link as text, and a web link as a link', async () => {
    const { editor } = await mountEditor()
    act(() => {
      editor.view.pasteHTML(
        '<p><a href="javascript:alert(1)">run me</a> and <a href="https://example.com">site</a></p>',
      )
    })
    const html = editor.getHTML()
    expect(html).toContain('run me')
    expect(html).not.toContain('javascript:')
    expect(html).toMatch(/<a [^>]*href="https:\/\/example.com"[^>]*>site<\/a>/)
  })

  it('draws formulas with KaTeX and keeps their source for the exports', async () => {
    const { editor, container } = await mountEditor({
      content: '<p><span data-type="inline-math" data-latex="x^2"></span></p>',
    })
    expect(container.querySelector('.tiptap-mathematics-render .katex')).not.toBeNull()
    expect(editor.getHTML()).toContain('data-latex="x^2"')
  })

  it('turns $$…$$ into a formula and leaves prices alone', async () => {
    const { editor } = await mountEditor()
    typeText(editor, 'it cost $10 and $20 ')
    expect(editor.getJSON().content?.[0]?.content?.some((node) => node.type === 'inlineMath')).toBeFalsy()
    typeText(editor, '$$x^2 -> 1/2$$ ok -> (c)')
    expect(editor.getHTML()).toContain('data-latex="x^2 -&gt; 1/2"')
    // Outside the formula the typed replacements still apply.
    expect(editor.getText()).toContain('ok → ©')
  })

  it('counts images without a description for the submission check', async () => {
    const { editor } = await mountEditor({
      content: `<img src="${png}"><img src="${png}" alt="   "><img src="${png}" alt="A cell"><img src="https://tracker.example/x.png">`,
    })
    expect(countImagesWithoutAltText(editor)).toBe(2)
    expect(countImagesWithoutAltText(null)).toBe(0)
  })

  it('shows long descriptions cut, with Read more', async () => {
    const user = userEvent.setup()
    await mountEditor({
      content: `<img src="${png}" alt="${'a'.repeat(151)}"><img src="${png}" alt="${'b'.repeat(150)}">`,
    })
    const [long, exact] = screen.getAllByTestId('alt-caption')
    expect(long).toHaveTextContent(`[ALT TEXT] ${'a'.repeat(150)}... Read more`)
    expect(exact).toHaveTextContent(`[ALT TEXT] ${'b'.repeat(150)}`)
    expect(exact!.querySelector('button')).toBeNull()
    await user.click(screen.getByRole('button', { name: 'Read more' }))
    expect(screen.getByRole('button', { name: 'Show less' })).toHaveAttribute('aria-expanded', 'true')
  })

  it('writes saved descriptions only where the image is still the same', async () => {
    const other = png.replace('iVBOR', 'iVBOr')
    const { editor } = await mountEditor({ content: `<img src="${png}"><img src="${png}">` })
    act(() => {
      applyAltTexts(editor, [
        { src: png, alt: 'first', pos: 0 },
        { src: other, alt: 'moved away', pos: 1 },
      ])
    })
    expect(listAltTextImages(editor.state.doc).map((image) => image.alt)).toEqual(['first', ''])
  })

  it('opens the formula under the selection for editing, and edits it in place', async () => {
    const { editor } = await mountEditor({ content: '<div data-type="block-math" data-latex="a+b"></div><p>after</p>' })
    act(() => {
      editor.commands.setNodeSelection(0)
    })
    const state = mathDialogFromSelection(editor)
    expect(state).toEqual({ mode: 'edit', initialLatex: 'a+b', request: { latex: 'a+b', pos: 0, kind: 'block' } })
    act(() => {
      if (state.mode === 'edit') applyMathEdit(editor, state.request, ' c+d ')
    })
    expect(editor.getHTML()).toContain('data-type="block-math"')
    expect(editor.getHTML()).toContain('data-latex="c+d"')
  })

  it('offers the selected text as a new formula', async () => {
    const { editor } = await mountEditor({ content: '<p>a^2+b^2</p>' })
    act(() => {
      editor.commands.selectAll()
    })
    const state = mathDialogFromSelection(editor)
    expect(state).toEqual({ mode: 'insert', initialLatex: 'a^2+b^2' })
    act(() => insertInlineMath(editor, state.initialLatex))
    expect(editor.getHTML()).toBe('<p><span data-latex="a^2+b^2" data-type="inline-math"></span></p>')
  })

  it('shows its toolbar state as the editor changes', async () => {
    const user = userEvent.setup()
    const { editor } = await mountEditor()
    expect(screen.getByRole('button', { name: 'Undo' })).toBeDisabled()
    typeText(editor, 'a')
    await waitFor(() => expect(screen.getByRole('button', { name: 'Undo' })).toBeEnabled())
    act(() => {
      editor.chain().selectAll().toggleBold().run()
    })
    await waitFor(() =>
      expect(screen.getByRole('button', { name: 'Bold, on' })).toHaveAttribute('aria-pressed', 'true'),
    )

    expect(screen.queryByRole('button', { name: 'Strikethrough, off' })).toBeNull()
    await user.click(screen.getByRole('button', { name: 'Advanced toolbar, off' }))
    expect(screen.getByRole('button', { name: 'Simple toolbar, on' })).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Strikethrough, off' })).toBeInTheDocument()

    await user.click(screen.getByRole('button', { name: 'Font size' }))
    await user.click(screen.getByRole('option', { name: '14' }))
    expect(editor.getHTML()).toContain('font-size: 14pt')
  })

  it('highlights in the theme colour, and the same colour again removes it', async () => {
    const user = userEvent.setup()
    const { editor } = await mountEditor({ content: '<p>word</p>' })
    act(() => {
      editor.commands.selectAll()
    })
    await user.click(screen.getByRole('button', { name: 'Advanced toolbar, off' }))
    const choose = async (label: string) => {
      await user.click(screen.getByRole('button', { name: /^Highlight, (on|off)$/ }))
      await user.click(await screen.findByRole('button', { name: `Highlight: ${label}` }))
    }
    await choose('Yellow')
    expect(editor.getHTML()).toContain('var(--color-highlight-yellow)')
    await choose('Blue')
    expect(editor.getHTML()).toContain('var(--color-highlight-blue)')
    await choose('Blue')
    expect(editor.getHTML()).not.toContain('<mark')
  })

  it('scales its content by the zoom, filling the width', async () => {
    const user = userEvent.setup()
    const { container } = await mountEditor()
    await user.click(screen.getByRole('button', { name: 'Zoom' }))
    await user.click(screen.getByRole('option', { name: '50%' }))
    const wrapper = container.querySelector<HTMLElement>('[style*="scale"]')!
    expect(wrapper.style.transform).toBe('scale(0.5)')
    expect(wrapper.style.width).toBe('200%')
  })

  it('is read-only without a toolbar, with its empty message at once when it has no room', async () => {
    await mountEditor({ editable: false, emptyReadOnlyMessage: 'Nothing yet.' })
    expect(screen.queryByRole('region', { name: 'Text formatting bar' })).toBeNull()
    expect(screen.getByRole('status')).toHaveTextContent('Nothing yet.')
  })

  it('opens a web link of a read-only note on a plain click', async () => {
    const opened = vi.spyOn(window, 'open').mockReturnValue({ opener: {} } as Window)
    const { container } = await mountEditor({
      editable: false,
      content: '<p><a href="http://example.com/page">page</a></p>',
    })
    fireEvent.click(container.querySelector('a')!)
    expect(opened).toHaveBeenCalledWith('http://example.com/page', '_blank')
    opened.mockRestore()
  })

  it('tells the host when its editor goes', async () => {
    const ready = vi.fn()
    const view = render(<NoteEditor onEditorReady={ready} />)
    await waitFor(() => expect(ready).toHaveBeenCalledWith(expect.objectContaining({ isEditable: true })))
    view.unmount()
    expect(ready).toHaveBeenLastCalledWith(null)
  })
})

describe('an AI answer put over the selection', () => {
  it.each([
    ['markup as its characters', 'use <b> for bold', '<p>use &lt;b&gt; for bold</p>'],
    ['one paragraph a line', 'first\nsecond <i>', '<p>first</p><p>second &lt;i&gt;</p>'],
    ['an empty answer removes the selection', '', '<p></p>'],
  ])('%s', async (_name, answer, html) => {
    const { editor } = await mountEditor()
    act(() => {
      editor.commands.setContent('<p>draft</p>')
      editor.commands.selectAll()
      insertPlainText(editor, answer)
    })
    expect(editor.getHTML()).toBe(html)
  })
})
