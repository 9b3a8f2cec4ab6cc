import { act, render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import type { Editor } from '@tiptap/core'
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { setLogThreshold } from '../../core/logger'
import { signInNewAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { TooltipProvider } from '../../ui'
import { defineText, proofreadText, rewriteText, simplifyText } from '../../writing'
import { NotesPanel } from './NotesPanel'

// jsdom lays nothing out: every range sits at one place (and the editor scrolls to it).
const { getBoundingClientRect, getClientRects } = Range.prototype
beforeAll(() => {
  setLogThreshold('silent')
  Range.prototype.getBoundingClientRect = () => new DOMRect(200, 200, 40, 16)
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList
  vi.spyOn(window, 'scrollBy').mockImplementation(() => {})
})
afterAll(() => {
  Object.assign(Range.prototype, { getBoundingClientRect, getClientRects })
  vi.restoreAllMocks()
})

describe("the recording's notes", () => {
  let server: LocalServer
  withLocalServer((started) => (server = started))

  it('take an AI answer as text: markup in it lands as its characters', async () => {
    await signInNewAccount(server)
    const user = userEvent.setup({ delay: null })
    const { container } = render(
      <TooltipProvider>
        <NotesPanel
          localSessionId="local-1"
          onDefine={defineText}
          onSimplify={simplifyText}
          onRewrite={rewriteText}
          onProofread={proofreadText}
        />
      </TooltipProvider>,
    )
    const dom = await waitFor(() => {
      const found = container.querySelector<HTMLElement & { editor?: Editor }>('.tiptap')
      expect(found?.editor).toBeDefined()
      return found as HTMLElement & { editor: Editor }
    })
    const editor = dom.editor
    act(() => {
      editor.commands.setContent('<p>Teh leaves use &lt;b&gt; for bold</p>')
      editor.commands.selectAll()
    })
    // The toolbar follows the page's selection, as the user's dragging makes it.
    act(() => {
      const range = document.createRange()
      range.selectNodeContents(dom.querySelector('p') as HTMLElement)
      window.getSelection()?.removeAllRanges()
      window.getSelection()?.addRange(range)
      document.dispatchEvent(new Event('selectionchange'))
    })
    await user.click(await screen.findByRole('button', { name: /Writing tools/ }))
    await user.click(screen.getByRole('menuitem', { name: /Proofread/ }))
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('Result ready'))
    await user.click(screen.getByRole('button', { name: 'Accept' }))

    await waitFor(() => expect(editor.getHTML()).toBe('<p>The leaves use &lt;b&gt; for bold</p>'))
    expect(dom.querySelector('b, strong')).toBeNull()
  })
})
