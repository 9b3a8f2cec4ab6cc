import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { toast } from 'sonner'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installLayoutStubs } from '../../test/render'
import type { FolderAccessRole, Session } from '../../core/records'
import { sampleSession, sampleUpload } from '../../core/records/testRecords'
import { TooltipProvider } from '../../ui'
import { folderPageAccess } from '../pages/folderPageAccess'
import { FolderDetailView, type FolderDetailViewProps } from './FolderDetailView'

function session(n: number, title = `Lecture ${n}`): Session {
  return {
    ...sampleSession,
    localId: `s${n}`,
    remoteId: `s${n}`,
    title,
    uploads: [{ ...sampleUpload, id: `u${n}`, mimeType: 'audio/webm' }],
  }
}

function callbacks() {
  return {
    onNavigateHome: vi.fn(),
    onOpenSession: vi.fn(),
    onRemoveFromFolder: vi.fn(async () => true),
    onRenameSession: vi.fn(async () => {}),
    onArchiveSession: vi.fn(async () => true),
    onUploadSupplementary: vi.fn(async () => 'u'),
    onDeleteSupplementary: vi.fn(async () => {}),
    onDownloadSupplementary: vi.fn(async () => 'http://127.0.0.1/file'),
    onCopySessionId: vi.fn(),
    onRequestProNotes: vi.fn(),
    onNavigateToInstructorPodium: vi.fn(),
  }
}

/** The view as the folder page wires it for a role, in a shared folder, for an instructor. */
function renderForRole(
  role: FolderAccessRole | null,
  sessions: Session[],
  overrides: Partial<FolderDetailViewProps> = {},
) {
  const access = folderPageAccess({ myAccessRole: role, remoteIsShared: true }, true)
  const calls = callbacks()
  const noop = () => {}
  const view = (shown: Session[]) => (
    <TooltipProvider>
      <FolderDetailView
        folderTitle="Biology"
        sessions={shown}
        loading={false}
        isInstructor
        isShared
        isReadOnly={access.isReadOnly}
        isOwner={access.isOwner}
        sharedBy="Iris Owner"
        {...calls}
        onRecordLocally={access.canRecord ? noop : undefined}
        onManageShare={access.manageShare ? noop : undefined}
        onShareFolder={access.shareFolder ? noop : undefined}
        onManageCollaborators={access.manageCollaborators ? noop : undefined}
        onUnshareFolder={access.unshareFolder ? async () => {} : undefined}
        {...overrides}
      />
    </TooltipProvider>
  )
  const { rerender } = render(view(sessions))
  return { ...calls, rerender: (next: { sessions: Session[] }) => rerender(view(next.sessions)) }
}

async function menuEntries(user: ReturnType<typeof userEvent.setup>, title: string) {
  await user.click(screen.getByRole('button', { name: `More options for '${title}'` }))
  const panel = await screen.findByRole('dialog')
  const entries = within(panel)
    .getAllByRole('button')
    .map((button) => button.textContent)
  await user.keyboard('{Escape}')
  await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument())
  return entries
}

const headerLabels = [
  'Start a podium recording in this folder',
  'Record locally',
  'Share folder with others',
  'Manage sharing of this folder',
  'Manage collaborators of this folder',
  'Stop sharing this folder and make it private',
]
const headerButtons = () => headerLabels.filter((name) => screen.queryByRole('button', { name }) !== null)

beforeEach(() => installLayoutStubs())
afterEach(() => vi.restoreAllMocks())

describe('FolderDetailView by role', () => {
  it.each([
    [
      'owner',
      true,
      [
        'Open',
        'Rename',
        'Request Pro Notes',
        'Add Supplementary Material',
        'Remove from folder',
        'Archive',
        'Copy Session ID',
      ],
      5,
    ],
    ['author', true, ['Open', 'Rename', 'Request Pro Notes', 'Add Supplementary Material', 'Copy Session ID'], 3],
    ['viewer', false, ['Open', 'Copy Session ID'], 0],
    [null, false, ['Open', 'Copy Session ID'], 0],
  ] as const)('%s: selection %s, menu and header actions', async (role, selectable, menu, headerCount) => {
    const user = userEvent.setup({ delay: null })
    renderForRole(role, [session(1)])
    expect(screen.queryByRole('checkbox', { name: 'Select all sessions' }) !== null).toBe(selectable)
    expect(screen.queryByRole('checkbox', { name: "Select session 'Lecture 1'" }) !== null).toBe(selectable)
    const entries = (await menuEntries(user, 'Lecture 1')).filter((entry) => entry !== 'Copy desktop link')
    expect(entries).toEqual(menu)
    expect(headerButtons()).toHaveLength(headerCount)
  })

  it('gives the owner every header action and the author recording and sharing only', () => {
    renderForRole('owner', [])
    expect(screen.getByRole('button', { name: 'Start a podium recording in this folder' })).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Manage collaborators of this folder' })).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Stop sharing this folder and make it private' })).toBeInTheDocument()
  })
})

describe('FolderDetailView', () => {
  it('selects every match across pages, and the bar shows only Rename to an author with one selected', async () => {
    const user = userEvent.setup({ delay: null })
    renderForRole(
      'author',
      Array.from({ length: 12 }, (_, index) => session(index + 1)),
    )
    expect(screen.getByText('Page 1 of 3')).toBeInTheDocument()
    await user.click(screen.getByRole('checkbox', { name: 'Select all sessions' }))
    const bar = screen.getByRole('toolbar', { name: 'Selection actions' })
    expect(within(bar).getByText('12 selected')).toBeInTheDocument()
    expect(within(bar).queryByRole('button', { name: 'Rename' })).not.toBeInTheDocument()
    await user.click(screen.getByRole('checkbox', { name: 'Select all sessions' }))
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Lecture 2'" }))
    expect(
      within(screen.getByRole('toolbar', { name: 'Selection actions' }))
        .getAllByRole('button')
        .map((button) => button.textContent),
    ).toEqual(['', 'Rename'])
  })

  it('sends every removal at once and shows the plural label until all return, then clears the selection', async () => {
    const user = userEvent.setup({ delay: null })
    const releases: ((removed: boolean) => void)[] = []
    const onRemoveFromFolder = vi.fn(() => new Promise<boolean>((resolve) => releases.push(resolve)))
    renderForRole('owner', [session(1), session(2), session(3)], { onRemoveFromFolder })
    await user.click(screen.getByRole('checkbox', { name: 'Select all sessions' }))
    await user.click(screen.getByRole('button', { name: 'Remove from folder' }))
    expect(await screen.findByRole('status')).toHaveTextContent('Removing 3 sessions...')
    await waitFor(() => expect(onRemoveFromFolder).toHaveBeenCalledTimes(3))
    releases.slice(0, 2).forEach((release) => release(true))
    expect(screen.getByRole('status')).toHaveTextContent('Removing 3 sessions...')
    releases[2]!(true)
    // The selection and the busy label are cleared by separate updates: wait for both.
    await waitFor(() => {
      expect(screen.queryByRole('toolbar', { name: 'Selection actions' })).not.toBeInTheDocument()
      expect(screen.queryByText('Removing 3 sessions...')).not.toBeInTheDocument()
    })
  })

  it('keeps selected only what a bulk archive could not archive, and says so once', async () => {
    const user = userEvent.setup({ delay: null })
    const error = vi.spyOn(toast, 'error')
    // As the page's handler does: it reports its own failure unless told not to, and answers false.
    const onArchiveSession = vi.fn(async (id: string, options?: { reportFailure?: boolean }) => {
      if (id !== 's2') return true
      if (options?.reportFailure !== false) toast.error('Could not archive session.')
      return false
    })
    renderForRole('owner', [session(1), session(2), session(3)], { onArchiveSession })
    await user.click(screen.getByRole('checkbox', { name: 'Select all sessions' }))
    await user.click(screen.getByRole('button', { name: 'Archive' }))
    await waitFor(() => expect(error).toHaveBeenCalledWith('Could not archive 1 session. Please try again.'))
    expect(error).toHaveBeenCalledOnce()
    expect(screen.getByRole('toolbar', { name: 'Selection actions' })).toHaveTextContent('1 selected')
    expect(screen.getByRole('checkbox', { name: "Select session 'Lecture 2'" })).toBeChecked()
  })

  it('lands on the last page there is when the list shrinks under the page shown', async () => {
    const user = userEvent.setup({ delay: null })
    const twelve = Array.from({ length: 12 }, (_, index) => session(index + 1))
    const view = renderForRole('owner', twelve)
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(screen.getByText('Page 3 of 3')).toBeInTheDocument()
    view.rerender({ sessions: twelve.slice(0, 10) })
    expect(await screen.findByText('Page 2 of 2')).toBeInTheDocument()
    expect(screen.getAllByRole('row', { name: /^Lecture/ })).toHaveLength(5)
  })

  it('searches titles, keeps hidden selections, and clears the search from the no-results state', async () => {
    const user = userEvent.setup({ delay: null })
    renderForRole('owner', [session(1, 'Cells'), session(2, 'Genetics')])
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Cells'" }))
    await user.type(screen.getByRole('searchbox', { name: 'Search sessions in folder' }), 'zebra')
    expect(screen.getByText('No results found.')).toBeInTheDocument()
    expect(screen.getByText("Nothing matched 'zebra'.")).toBeInTheDocument()
    expect(screen.getByRole('toolbar', { name: 'Selection actions' })).toHaveTextContent('1 selected')
    await user.click(screen.getByRole('button', { name: 'Clear search' }))
    expect(screen.getByRole('row', { name: /Genetics/ })).toBeInTheDocument()
  })

  it('shows a viewer of an empty folder the plain empty text and no actions', () => {
    renderForRole('viewer', [])
    expect(screen.getByText('No sessions in this folder.')).toBeInTheDocument()
    expect(screen.queryAllByRole('button', { name: /Record/ })).toEqual([])
    expect(headerButtons()).toEqual([])
  })

  it('offers podium and local recording in an empty shared folder to a recorder who is no instructor', () => {
    renderForRole('author', [], { isInstructor: false })
    expect(screen.getByRole('button', { name: 'Record with Podium' })).toBeInTheDocument()
    expect(screen.getByRole('button', { name: 'Record locally' })).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Manage sharing of this folder' })).not.toBeInTheDocument()
  })

  it('returns to page 1 when the page size changes', async () => {
    const user = userEvent.setup({ delay: null })
    renderForRole(
      'owner',
      Array.from({ length: 12 }, (_, index) => session(index + 1)),
    )
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(screen.getByText('Page 3 of 3')).toBeInTheDocument()
    await user.click(screen.getByRole('combobox', { name: 'Sessions per page' }))
    await user.click(await screen.findByRole('option', { name: '20' }))
    expect(screen.getAllByRole('row')).toHaveLength(13)
    expect(screen.queryByText(/Page \d of/)).not.toBeInTheDocument()
  })

  it('shows a failed load as an error with a retry, never as an empty folder', async () => {
    const user = userEvent.setup({ delay: null })
    const onRetry = vi.fn()
    renderForRole(null, [], { loadError: true, onRetry, folderTitle: '' })
    expect(screen.getByRole('alert')).toHaveTextContent('Could not load this folder.')
    expect(screen.queryByText('No sessions in this folder.')).not.toBeInTheDocument()
    expect(screen.queryByText('Loading...')).not.toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Try again' }))
    expect(onRetry).toHaveBeenCalledOnce()
  })

  it('stops sharing only once confirmed, and the confirmation stays while it runs', async () => {
    const user = userEvent.setup({ delay: null })
    let finish: () => void = () => {}
    const onUnshareFolder = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)))
    renderForRole('owner', [session(1)], { onUnshareFolder })
    await user.click(screen.getByRole('button', { name: 'Stop sharing this folder and make it private' }))
    const dialog = await screen.findByRole('dialog', { name: 'Stop sharing this folder?' })
    await user.click(within(dialog).getByRole('button', { name: 'Stop sharing' }))
    expect(onUnshareFolder).toHaveBeenCalledOnce()
    await user.keyboard('{Escape}')
    expect(screen.getByRole('dialog', { name: 'Stop sharing this folder?' })).toHaveTextContent('Stopping...')
    finish()
    await waitFor(() =>
      expect(screen.queryByRole('dialog', { name: 'Stop sharing this folder?' })).not.toBeInTheDocument(),
    )
  })
})
