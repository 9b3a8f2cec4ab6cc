// The session viewer's study assistant against the real local server's study agent: its
// conversation belongs to the panel area, so it outlives its tile, and ends when the panel
// leaves the window.
import { cleanup, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { setLogThreshold } from '../../core/logger'
import { callAs, signInNewAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { renderWithProviders } from '../../test/render'
import { TooltipProvider } from '../../ui'
import type { PopoutController } from '../popout'
import { SessionViewer } from './SessionViewer'
import type { SessionViewerProps } from './viewerProps'

let server: LocalServer
withLocalServer((started) => (server = started), { allowedOrigins: [window.location.origin] })

beforeAll(() => setLogThreshold('silent'))
beforeEach(() => {
  localStorage.clear()
  // The assistant shares a tab group with the bookmarks: showing the bookmarks unmounts its tile.
  localStorage.setItem(
    'qv-session-viewer-layout-audio',
    JSON.stringify({ layout: { type: 'tabs', tabs: ['assistant', 'bookmarks'], activeTabIndex: 0 } }),
  )
})
afterEach(cleanup)

function popoutWith(poppedPanelIds: PopoutController['poppedPanelIds']): PopoutController {
  const unsubscribe = () => () => {}
  return {
    poppedPanelIds,
    onPopOut: vi.fn(),
    onBringBack: vi.fn(),
    onFocusPopout: vi.fn(),
    broadcastPlaybackState: vi.fn(),
    subscribeSeekRequest: unsubscribe,
    subscribeAddBookmark: unsubscribe,
    subscribeAddToNotesRequest: unsubscribe,
    broadcastNotesInsert: async () => false,
    subscribeReady: unsubscribe,
    broadcastBookmarks: vi.fn(),
    subscribeBookmarkRemove: unsubscribe,
    subscribeBookmarkColour: unsubscribe,
    broadcastTranscriptConfig: vi.fn(),
  }
}

function viewerProps(sessionId: string, popout: PopoutController): SessionViewerProps {
  return {
    session: {
      sessionId,
      sharedSessionId: null,
      title: 'Osmosis',
      abstract: null,
      keywords: null,
      quiz: null,
      transcript: [],
      audioUrl: null,
      recordingUploadId: null,
      isVideo: false,
      isPdf: false,
      pdfUrl: null,
      duration: null,
      createdAt: null,
      updatedAt: null,
      isPodium: false,
      uploads: [],
      loading: false,
      error: null,
    },
    bookmarks: { items: [], onCreate: () => null, onDelete: async () => {}, onUpdateColour: async () => {} },
    speakers: { names: {}, colours: {}, onRename: vi.fn(), onRecolour: vi.fn() },
    supplements: { onUpload: async () => '', onDelete: async () => {}, onDownload: async () => '' },
    transcriptSwitches: { showSpeakers: true, showTimestamps: true, autoScroll: true },
    onTranscriptSwitchesChange: vi.fn(),
    features: { showNotes: false },
    readOnlyMode: false,
    onBack: vi.fn(),
    popout,
  }
}

const panel = () => screen.getByTestId('study-assistant-panel')
const agentLines = () =>
  within(panel())
    .queryAllByText(/./, { selector: '[data-role="agent"] > div' })
    .map((row) => row.textContent)

async function ask(question: string, answers: number) {
  const box = await within(panel()).findByRole('textbox', { name: 'Get quick answers from your study content…' })
  await waitFor(() => expect(box).toBeEnabled())
  await userEvent.type(box, `${question}{Enter}`)
  await waitFor(() => expect(agentLines()).toHaveLength(answers), { timeout: 60_000 })
}

describe('the session viewer’s study assistant', () => {
  it('keeps its conversation while its tile is away, and ends it when the panel pops out', async () => {
    const account = await signInNewAccount(server, 'Viewer')
    const created = await callAs(server, account, 'POST', '/self/sessions', { title: 'Osmosis' })
    expect(created.status).toBe(201)
    const sessionId = created.json.data.id as string
    const view = renderWithProviders(<SessionViewer {...viewerProps(sessionId, popoutWith([]))} />)

    await screen.findByTestId('study-assistant-panel')
    const start = await within(panel()).findByRole('button', { name: 'Start text-only conversation' })
    await waitFor(() => expect(start).toBeEnabled())
    await userEvent.click(start)
    await ask('What about the budget?', 1)
    expect(agentLines()[0]).toMatch(/no transcript/)

    // The bookmarks' tab takes the tile's place; the conversation goes on without it.
    await userEvent.click(screen.getByTitle('bookmarks'))
    await waitFor(() => expect(screen.queryByTestId('study-assistant-panel')).toBeNull())
    await userEvent.click(screen.getByTitle('assistant'))
    expect(within(panel()).getByText('What about the budget?')).toBeInTheDocument()
    await ask('And the library?', 2)

    // Popped out, the main window's conversation ends: back, it starts afresh.
    const showWith = (popped: PopoutController['poppedPanelIds']) =>
      view.rerender(
        <TooltipProvider>
          <SessionViewer {...viewerProps(sessionId, popoutWith(popped))} />
        </TooltipProvider>,
      )
    showWith(['assistant'])
    expect(screen.getByRole('button', { name: 'Bring back to this window' })).toBeInTheDocument()
    showWith([])
    expect(await within(panel()).findByRole('button', { name: 'Start text-only conversation' })).toBeInTheDocument()
    expect(agentLines()).toEqual([])
  })
})
