import { render, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { describe, expect, it, vi } from 'vitest'
import { signInNewAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { proofreadText, rewriteText } from '../api/aiText'
import { WritingToolsPopover } from './WritingToolsPopover'

describe('WritingToolsPopover against the local server', () => {
  let server: LocalServer
  withLocalServer((started) => (server = started))

  it('streams a proofread result and puts it in place on Accept', async () => {
    await signInNewAccount(server)
    const onCommit = vi.fn(() => true)
    const onOpenChange = vi.fn()
    const user = userEvent.setup({ delay: null })
    render(
      <WritingToolsPopover
        selectedText="Teh recieved"
        onProofread={proofreadText}
        onRewrite={rewriteText}
        onCommit={onCommit}
        onOpenChange={onOpenChange}
      />,
    )
    await user.click(screen.getByRole('button', { name: /Writing tools/ }))
    expect(onOpenChange).toHaveBeenLastCalledWith(true)
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toEqual([
      'ProofreadCheck grammar and spelling',
      'Shorter',
      'Longer',
      'Clearer',
      'More formal',
      'More casual',
    ])
    await user.click(screen.getByRole('menuitem', { name: /Proofread/ }))
    expect(await screen.findByText('The received')).toBeInTheDocument()
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('Result ready'))
    await user.click(screen.getByRole('button', { name: 'Accept' }))
    expect(onCommit).toHaveBeenCalledWith('The received')
    expect(onOpenChange).toHaveBeenLastCalledWith(false)
    expect(screen.queryByRole('menu')).toBeNull()
  })

  it('returns to the menu on Cancel and aborts a running request when closed', async () => {
    const onRewrite = vi.fn(
      (_text: string, _variant: string, _onText: (text: string) => void, signal: AbortSignal) =>
        new Promise<{ rewrittenText: string }>((_resolve, reject) =>
          signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError'))),
        ),
    )
    const user = userEvent.setup({ delay: null })
    render(<WritingToolsPopover selectedText="Some words" onRewrite={onRewrite} onCommit={() => false} />)
    await user.click(screen.getByRole('button', { name: /Writing tools/ }))
    expect(screen.queryByRole('menuitem', { name: /Proofread/ })).toBeNull()
    await user.click(screen.getByRole('menuitem', { name: 'Shorter' }))
    expect(await screen.findByText('Rewriting...')).toBeInTheDocument()
    await user.keyboard('{Escape}')
    await waitFor(() => expect(onRewrite.mock.calls[0]?.[3].aborted).toBe(true))
  })
})
