import { act, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { createRef } from 'react'
import * as Y from 'yjs'
import { renderWithProviders } from '../../test/render'
import type { CaptionEditorHandle } from '../editor/CaptionEditor'
import type { CaptionerWorkspaceProps } from '../page/useCaptionerSession'
import { chatArray } from '../room/roomLayout'
import { CaptionerUploadOverlay } from './EndOfSession'
import { CaptionerWorkspace } from './CaptionerWorkspace'

function setUp(overrides: Partial<CaptionerWorkspaceProps> = {}) {
  const ydoc = new Y.Doc()
  const chat = new Y.Doc()
  ydoc.getMap('guestRegistry').set('g1', { name: 'Dana', joinedAt: 1 })
  const props: CaptionerWorkspaceProps = {
    sessionTitle: 'Genetics seminar',
    sessionInfo: { startTime: null, endTime: null, tz: null, courseCode: 'BIO204', courseName: null, college: null },
    guestUrl: 'http://127.0.0.1/join/live-1',
    ydoc,
    chats: new Map([['g1', chat]]),
    captionerId: 'captioner-1',
    editorRef: createRef<CaptionEditorHandle>(),
    captionPartial: '',
    captionState: 'running',
    liveCaptionConnecting: false,
    canResume: true,
    isConnected: true,
    showEndModal: false,
    isSubmitting: false,
    uploadError: false,
    uploadProgress: { current: 0, total: 0 },
    isSessionActive: true,
    analyserNode: null,
    onStart: vi.fn(),
    onPause: vi.fn(),
    onResume: vi.fn(),
    onEnd: vi.fn(),
    onCloseModal: vi.fn(),
    showNavBlocker: false,
    onNavProceed: vi.fn(),
    onNavCancel: vi.fn(),
    onSubmitSession: vi.fn(),
    onRetryUpload: vi.fn(),
    onDownloadPdf: vi.fn(),
    onDownloadDocx: vi.fn(),
    insertCaptionerTag: vi.fn(),
    languageCode: '',
    onLanguageChange: vi.fn(),
    isSessionExpired: false,
    hasExistingContent: false,
    ...overrides,
  }
  const view = renderWithProviders(<CaptionerWorkspace {...props} />)
  const guestSays = (count: number) =>
    act(() => {
      for (let i = 0; i < count; i += 1)
        chatArray(chat, 'g1').push([
          { id: crypto.randomUUID(), senderRole: 'guest', senderName: 'Dana', text: `Question ${i}`, timestamp: i },
        ])
    })
  return { ...view, props, ydoc, chat, guestSays }
}

// jsdom draws nothing: the level meter keeps its idle baseline.
HTMLCanvasElement.prototype.getContext = (() => null) as unknown as HTMLCanvasElement['getContext']

const badge = () => document.querySelector('[data-unread-badge]')?.textContent ?? null

describe('CaptionerWorkspace', () => {
  it('counts guest messages as unread until the chat is opened; replies do not count', async () => {
    const user = userEvent.setup()
    const { guestSays, ydoc } = setUp()
    expect(badge()).toBeNull()
    guestSays(1)
    await waitFor(() => expect(badge()).toBe('1'))
    guestSays(9)
    await waitFor(() => expect(badge()).toBe('9+'))

    act(() => ydoc.getMap('chatRegistry').set('g1', { name: 'Dana', firstMessageAt: 0 }))
    await user.click(screen.getByRole('button', { name: 'Open chat' }))
    expect(badge()).toBeNull()
    await user.click(await screen.findByRole('button', { name: /Dana/ }))
    await user.type(screen.getByPlaceholderText('Type a message…'), 'One moment{Enter}')
    await screen.findByText('One moment')
    await user.click(screen.getAllByRole('button', { name: 'Close chat' })[0] as HTMLElement)
    expect(badge()).toBeNull()
  })

  it("marks a chat's last message as the captioner's only under the captioner's id", async () => {
    const user = userEvent.setup()
    const { ydoc, chat } = setUp()
    const say = (id: string, senderId: string, text: string) =>
      act(() => {
        chatArray(chat, 'g1').push([
          { id, senderId, senderRole: 'captioner', senderName: 'Captioner', text, timestamp: 1 },
        ])
      })
    act(() => ydoc.getMap('chatRegistry').set('g1', { name: 'Dana', firstMessageAt: 0 }))
    say('m1', 'g1', 'Said by the guest')
    await user.click(screen.getByRole('button', { name: 'Open chat' }))
    const entry = await screen.findByRole('button', { name: /Dana/ })
    expect(entry).toHaveTextContent('Said by the guest')
    expect(entry).not.toHaveTextContent('You:')
    say('m2', 'captioner-1', 'Said by me')
    await waitFor(() => expect(entry).toHaveTextContent('You: Said by me'))
  })

  it('inserts a tag by its key only while the focus is outside the transcript', async () => {
    const user = userEvent.setup()
    const { props } = setUp()
    // The editable transcript takes the focus by itself once its editor is made, which can be late.
    const transcript = screen.getByRole('textbox', { name: 'Caption transcript — editable' })
    await waitFor(() => expect(transcript).toHaveFocus())
    await user.keyboard('{Alt>}i{/Alt}')
    expect(props.insertCaptionerTag).not.toHaveBeenCalled()
    screen.getByRole('button', { name: 'Pause' }).focus()
    await user.keyboard('{Alt>}i{/Alt}')
    expect(props.insertCaptionerTag).toHaveBeenCalledWith('[inaudible]')
  })

  it('shows the transcript alone in presentation mode, without the chat, until Escape', async () => {
    const user = userEvent.setup()
    setUp()
    await user.click(screen.getByRole('button', { name: 'Open chat' }))
    expect(screen.getByText('Guest chats')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Settings' }))
    await user.click(await screen.findByRole('button', { name: 'Enter presentation mode' }))
    const presentation = await screen.findByRole('dialog', { name: 'Presentation mode' })
    expect(within(presentation).getByRole('textbox', { name: 'Caption transcript' })).toBeInTheDocument()
    expect(screen.queryByText('Guest chats')).toBeNull()
    await user.keyboard('{Escape}')
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Presentation mode' })).toBeNull())
    expect(screen.getByText('Guest chats')).toBeInTheDocument()
  })

  it.each([
    [false, false, false],
    [true, false, false],
    [true, true, true],
  ])('expired %s with captions %s: Start disabled %s', (isSessionExpired, hasExistingContent, disabled) => {
    setUp({ captionState: 'idle', isSessionExpired, hasExistingContent })
    const start = screen.getByRole('button', { name: 'Start captioning' })
    if (disabled) expect(start).toBeDisabled()
    else expect(start).toBeEnabled()
  })

  it('counts the guests in the room', () => {
    const { ydoc } = setUp({ captionState: 'paused' })
    act(() => {
      ydoc.getMap('guestRegistry').set('g2', { name: 'Eli', joinedAt: 2 })
      ydoc.getMap('guestRegistry').set('g3', { name: 'Fay', joinedAt: 3 })
    })
    expect(screen.getByText('3 guests viewing')).toBeInTheDocument()
    expect(screen.getByText('Session paused — audio is preserved')).toBeInTheDocument()
  })
})

describe('CaptionerUploadOverlay', () => {
  it.each([
    [0, 0, 'Starting upload…'],
    [0, 3, 'Uploading part 1 of 3'],
    [2, 3, 'Uploading part 3 of 3'],
    [3, 3, 'Finalizing…'],
  ])('after %d of %d parts reads %s', (current, total, text) => {
    renderWithProviders(<CaptionerUploadOverlay error={false} uploadProgress={{ current, total }} />)
    expect(screen.getByRole('status', { name: 'Uploading your session…' })).toHaveTextContent(text)
  })

  it('offers the retry and the downloads after a failure, and no way to dismiss it', () => {
    const onRetry = vi.fn()
    renderWithProviders(
      <CaptionerUploadOverlay
        error
        uploadProgress={{ current: 1, total: 3 }}
        onRetry={onRetry}
        onDownloadPdf={vi.fn()}
        onDownloadDocx={vi.fn()}
      />,
    )
    const overlay = screen.getByRole('status', { name: 'Upload failed' })
    expect(
      within(overlay)
        .getAllByRole('button')
        .map((button) => button.textContent),
    ).toEqual(['Retry Upload', 'Download transcript'])
  })
})
