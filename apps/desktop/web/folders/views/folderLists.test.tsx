import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { toast } from 'sonner'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installLayoutStubs } from '../../test/render'
import type { Folder, FolderAccessRole, Session } from '../../core/records'
import { sampleFolder, sampleSession } from '../../core/records/testRecords'
import { SessionMoveError } from '../../sessions'
import { TooltipProvider } from '../../ui'
import { AllSessionsView, type AllSessionsViewProps } from './AllSessionsView'
import { FoldersAllView, type FoldersAllViewProps } from './FoldersAllView'
import { SharedFoldersSection, type SharedFoldersSectionProps } from './SharedFoldersSection'

function folder(n: number, overrides: Partial<Folder> = {}): Folder {
  return {
    ...sampleFolder,
    localId: `f${n}`,
    remoteId: `f${n}`,
    title: `Folder ${String(n).padStart(2, '0')}`,
    remoteIsShared: false,
    sharedBy: null,
    myAccessRole: 'owner' as FolderAccessRole,
    ...overrides,
  }
}

function session(n: number, title = `Session ${n}`): Session {
  return { ...sampleSession, localId: `s${n}`, remoteId: `s${n}`, title, uploads: [] }
}

const wrap = (children: React.ReactNode) => <TooltipProvider>{children}</TooltipProvider>
const bodyRows = () => screen.getAllByRole('row').slice(1)

beforeEach(() => installLayoutStubs())
afterEach(() => vi.restoreAllMocks())

function renderFolders(props: Partial<FoldersAllViewProps> = {}) {
  const all: FoldersAllViewProps = {
    title: 'My folders',
    folders: Array.from({ length: 23 }, (_, index) => folder(index + 1)),
    sessionCounts: {},
    loading: false,
    currentUserName: 'Iris Owner',
    onNavigateBack: vi.fn(),
    onNavigateToFolder: vi.fn(),
    onArchiveFolder: vi.fn(async () => {}),
    onRenameFolder: vi.fn(async () => {}),
    ...props,
  }
  render(wrap(<FoldersAllView {...all} />))
  return all
}

describe('FoldersAllView', () => {
  it('pages 23 folders at 10; select all on page 3 takes its three only', async () => {
    const user = userEvent.setup({ delay: null })
    renderFolders()
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(bodyRows()).toHaveLength(3)
    await user.click(screen.getByRole('checkbox', { name: 'Select all My folders' }))
    expect(screen.getByRole('toolbar', { name: 'Selection actions' })).toHaveTextContent('3 selected')
    // Folders are not moved into folders.
    expect(within(screen.getByRole('toolbar')).queryByRole('button', { name: 'Move' })).not.toBeInTheDocument()
  })

  it('sorts by sessions ascending, descending, then back to the given order', async () => {
    const user = userEvent.setup({ delay: null })
    renderFolders({ folders: [folder(1), folder(2), folder(3)], sessionCounts: { f1: 2, f2: 9, f3: 0 } })
    const order = () => bodyRows().map((row) => row.getAttribute('aria-label'))
    const sortBySessions = () => user.click(screen.getByRole('button', { name: 'Sort by Sessions' }))
    await sortBySessions()
    expect(order()).toEqual(['Folder 03 folder', 'Folder 01 folder', 'Folder 02 folder'])
    await sortBySessions()
    expect(order()).toEqual(['Folder 02 folder', 'Folder 01 folder', 'Folder 03 folder'])
    await sortBySessions()
    expect(order()).toEqual(['Folder 01 folder', 'Folder 02 folder', 'Folder 03 folder'])
  })

  it('shows the no-results text with the query as typed, and no button', async () => {
    const user = userEvent.setup({ delay: null })
    renderFolders()
    await user.type(screen.getByRole('searchbox', { name: 'Search folders and sessions' }), 'Zebra ')
    expect(screen.getByText('No results found.')).toBeInTheDocument()
    expect(screen.getByText("Nothing matched 'Zebra '.")).toBeInTheDocument()
    expect(screen.queryByRole('button', { name: 'Clear search' })).not.toBeInTheDocument()
  })

  it('says which archives of a bulk archive failed and keeps the selection', async () => {
    const user = userEvent.setup({ delay: null })
    const error = vi.spyOn(toast, 'error')
    renderFolders({
      folders: [folder(1), folder(2), folder(3)],
      onArchiveFolder: vi.fn(async (id: string) => {
        if (id !== 'f1') throw new Error('refused')
      }),
    })
    await user.click(screen.getByRole('checkbox', { name: 'Select all My folders' }))
    await user.click(within(screen.getByRole('toolbar')).getByRole('button', { name: 'Archive' }))
    await waitFor(() => expect(error).toHaveBeenCalledWith('Could not archive 2 folders. Please try again.'))
    expect(screen.getByRole('toolbar', { name: 'Selection actions' })).toHaveTextContent('3 selected')
  })

  it('reports an archive that made no call as nothing, and a real one as archived', async () => {
    const user = userEvent.setup({ delay: null })
    const success = vi.spyOn(toast, 'success')
    const onArchiveFolder = vi.fn(async (id: string) => (id === 'f1' ? false : undefined))
    renderFolders({ folders: [folder(1), folder(2)], onArchiveFolder })
    for (const title of ['Folder 01', 'Folder 02']) {
      await user.click(screen.getByRole('button', { name: `More options for '${title}'` }))
      await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Archive' }))
      await user.keyboard('{Escape}')
      await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument())
    }
    await waitFor(() => expect(success).toHaveBeenCalledTimes(1))
    expect(success).toHaveBeenCalledWith('Folder archived')
  })

  it('shows a student on the shared list no checkboxes and no select-all', () => {
    renderFolders({
      isShared: true,
      isInstructor: false,
      folders: [folder(1, { remoteIsShared: true, myAccessRole: 'viewer', sharedBy: 'Iris Owner' })],
    })
    expect(screen.queryAllByRole('checkbox')).toEqual([])
    expect(screen.getByRole('columnheader', { name: /Folder owner/ })).toBeInTheDocument()
  })
})

function renderSessions(props: Partial<AllSessionsViewProps> = {}) {
  const all: AllSessionsViewProps = {
    sessions: [],
    allSessions: null,
    sessionsPagination: null,
    sessionsPage: 1,
    sessionsPerPage: 5,
    sessionsSyncing: false,
    onSessionsPageChange: vi.fn(),
    onSessionsPerPageChange: vi.fn(),
    onSearchStart: vi.fn(),
    folders: [folder(1)],
    onMoveSessionsToFolder: vi.fn(async (ids: string[]) => ids),
    onCreateFolder: vi.fn(async () => {}),
    onNavigateBack: vi.fn(),
    onOpenSession: vi.fn(),
    onArchiveSession: vi.fn(async () => {}),
    onRenameSession: vi.fn(async () => {}),
    onCopySessionId: vi.fn(),
    onRequestProNotes: vi.fn(),
    onUploadSupplementary: vi.fn(async () => 'u'),
    onDeleteSupplementary: vi.fn(async () => {}),
    onDownloadSupplementary: vi.fn(async () => 'http://127.0.0.1/file'),
    ...props,
  }
  const view = render(wrap(<AllSessionsView {...all} />))
  return {
    ...all,
    rerender: (next: Partial<AllSessionsViewProps>) => view.rerender(wrap(<AllSessionsView {...all} {...next} />)),
  }
}

describe('AllSessionsView', () => {
  const every = Array.from({ length: 15 }, (_, index) =>
    session(index + 1, index % 5 === 0 ? `Match ${index + 1}` : `Other ${index + 1}`),
  )

  it('asks for all sessions on a search and pages the matches here; clearing returns to the server page', async () => {
    const user = userEvent.setup({ delay: null })
    const view = renderSessions({
      sessions: every.slice(0, 5),
      sessionsPagination: { total: 15, lastPage: 3, currentPage: 1, perPage: 5 } as never,
      sessionsPerPage: 2,
    })
    const box = screen.getByRole('searchbox', { name: 'Search folders and sessions' })
    await user.type(box, 'match')
    expect(view.onSearchStart).toHaveBeenCalled()
    view.rerender({ sessions: every.slice(0, 5), allSessions: every, sessionsPerPage: 2 })
    expect(bodyRows().map((row) => row.getAttribute('aria-label'))).toEqual([
      expect.stringContaining('Match 1'),
      expect.stringContaining('Match 6'),
    ])
    expect(screen.getByText('Page 1 of 2')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(bodyRows().map((row) => row.getAttribute('aria-label'))).toEqual([expect.stringContaining('Match 11')])
    await user.clear(box)
    expect(bodyRows()).toHaveLength(5)
    expect(screen.getByText('Page 1 of 3')).toBeInTheDocument()
  })

  it('lands on the last page of the matches there is when they shrink under the page shown', async () => {
    const user = userEvent.setup({ delay: null })
    const matches = Array.from({ length: 5 }, (_, index) => session(index + 1, `Match ${index + 1}`))
    const view = renderSessions({ sessions: matches.slice(0, 2), sessionsPerPage: 2 })
    await user.type(screen.getByRole('searchbox', { name: 'Search folders and sessions' }), 'match')
    view.rerender({ sessions: matches.slice(0, 2), allSessions: matches, sessionsPerPage: 2 })
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(screen.getByText('Page 3 of 3')).toBeInTheDocument()
    // The last match went (archived elsewhere, say): the search is still on, and four matches remain.
    view.rerender({ sessions: matches.slice(0, 2), allSessions: matches.slice(0, 4), sessionsPerPage: 2 })
    expect(await screen.findByText('Page 2 of 2')).toBeInTheDocument()
    expect(bodyRows().map((row) => row.getAttribute('aria-label'))).toEqual([
      expect.stringContaining('Match 3'),
      expect.stringContaining('Match 4'),
    ])
    expect(screen.queryByText('No results found.')).not.toBeInTheDocument()
  })

  const chooseFolderAndMove = async (user: ReturnType<typeof userEvent.setup>) => {
    const dialog = await screen.findByRole('dialog', { name: 'Move to folder' })
    await user.click(within(dialog).getByRole('combobox', { name: 'Destination folder' }))
    await user.click(await screen.findByRole('option', { name: 'Folder 01' }))
    await user.click(within(dialog).getByRole('button', { name: 'Move' }))
  }

  it("moves only the row of the menu's session, though another is selected", async () => {
    const user = userEvent.setup({ delay: null })
    const view = renderSessions({ sessions: every.slice(0, 3) })
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Match 1'" }))
    await user.click(screen.getByRole('button', { name: "More options for 'Other 2'" }))
    await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Move' }))
    expect(await screen.findByRole('dialog', { name: 'Move to folder' })).toHaveTextContent(
      'Move 1 session to a folder.',
    )
    await chooseFolderAndMove(user)
    await waitFor(() => expect(view.onMoveSessionsToFolder).toHaveBeenCalledWith(['s2'], 'f1'))
    expect(view.onMoveSessionsToFolder).toHaveBeenCalledOnce()
  })

  it('shows the plural label while two sessions move, then clears the selection', async () => {
    const user = userEvent.setup({ delay: null })
    let finish: () => void = () => {}
    const onMoveSessionsToFolder = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)))
    renderSessions({ sessions: every.slice(0, 3), onMoveSessionsToFolder })
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Match 1'" }))
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Other 3'" }))
    await user.click(within(screen.getByRole('toolbar')).getByRole('button', { name: 'Move' }))
    await chooseFolderAndMove(user)
    expect(await screen.findByText('Moving 2 sessions...')).toBeInTheDocument()
    expect(onMoveSessionsToFolder).toHaveBeenCalledWith(['s1', 's3'], 'f1')
    finish()
    await waitFor(() => expect(screen.queryByRole('toolbar', { name: 'Selection actions' })).not.toBeInTheDocument())
  })

  it('keeps selected only what a partly failed move left behind', async () => {
    const user = userEvent.setup({ delay: null })
    const onMoveSessionsToFolder = vi.fn(async () => {
      throw new SessionMoveError(['s1'], ['s3'], new Error('refused'))
    })
    renderSessions({ sessions: every.slice(0, 3), onMoveSessionsToFolder })
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Match 1'" }))
    await user.click(screen.getByRole('checkbox', { name: "Select session 'Other 3'" }))
    await user.click(within(screen.getByRole('toolbar')).getByRole('button', { name: 'Move' }))
    await chooseFolderAndMove(user)
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to move sessions. Please try again.')
    await user.keyboard('{Escape}')
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument())
    expect(screen.getByRole('checkbox', { name: "Select session 'Other 3'" })).toBeChecked()
    expect(screen.getByRole('checkbox', { name: "Select session 'Match 1'" })).not.toBeChecked()
  })

  it('selects only the rows on screen, and says what a bulk archive could not archive', async () => {
    const user = userEvent.setup({ delay: null })
    const error = vi.spyOn(toast, 'error')
    // As the page's handler does: it reports its own failure unless told not to, and answers false.
    const onArchiveSession = vi.fn(async (id: string, options?: { reportFailure?: boolean }) => {
      if (id !== 's2') return true
      if (options?.reportFailure !== false) toast.error('Could not archive session.')
      return false
    })
    renderSessions({ sessions: every.slice(0, 3), onArchiveSession })
    await user.click(screen.getByRole('checkbox', { name: 'Select all My sessions' }))
    expect(screen.getByRole('toolbar', { name: 'Selection actions' })).toHaveTextContent('3 selected')
    await user.click(within(screen.getByRole('toolbar')).getByRole('button', { name: 'Archive' }))
    await waitFor(() => expect(error).toHaveBeenCalledWith('Could not archive 1 session. Please try again.'))
    // One failure, one report.
    expect(error).toHaveBeenCalledOnce()
    expect(screen.getByRole('toolbar', { name: 'Selection actions' })).toHaveTextContent('1 selected')
    expect(screen.getByRole('checkbox', { name: "Select session 'Other 2'" })).toBeChecked()
  })
})

function renderSection(props: Partial<SharedFoldersSectionProps> = {}) {
  const all: SharedFoldersSectionProps = {
    sharedFolders: [],
    sharedFolderSessionCounts: {},
    sharedFoldersSyncing: false,
    isInstructor: true,
    currentUserName: 'Iris Owner',
    isSearching: false,
    searchQuery: '',
    selectedSharedFolderIds: new Set(),
    selectAllDisabled: false,
    onSelectChange: vi.fn(),
    onSelectAllChange: vi.fn(),
    onViewAll: vi.fn(),
    onNavigateToFolder: vi.fn(),
    onArchiveFolder: vi.fn(async () => {}),
    onRenameStart: vi.fn(),
    onNavigateToInstructorPodium: vi.fn(),
    onDropOnFolder: vi.fn(async () => {}),
    onClearSearch: vi.fn(),
    onShareDialogOpen: vi.fn(),
    ...props,
  }
  const view = render(wrap(<SharedFoldersSection {...all} />))
  return {
    ...all,
    rerender: (next: Partial<SharedFoldersSectionProps>) =>
      view.rerender(wrap(<SharedFoldersSection {...all} {...next} />)),
  }
}

describe('SharedFoldersSection', () => {
  const shared = (n: number, overrides: Partial<Folder> = {}) => folder(n, { remoteIsShared: true, ...overrides })

  it('offers an instructor without shared folders to create one', async () => {
    const user = userEvent.setup({ delay: null })
    const view = renderSection()
    expect(screen.getByRole('heading', { name: /Shared folders/ })).toBeInTheDocument()
    expect(screen.getByText('No shared folders created.')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Create shared folder' }))
    expect(view.onShareDialogOpen).toHaveBeenCalledOnce()
  })

  it('searching from page 2 lists the matches from the first one on, counted in the title', async () => {
    const user = userEvent.setup({ delay: null })
    const folders = Array.from({ length: 12 }, (_, index) => shared(index + 1))
    const view = renderSection({ sharedFolders: folders })
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    view.rerender({ sharedFolders: folders, isSearching: true, searchQuery: 'folder 1' })
    expect(screen.getByRole('heading', { name: /Shared folders\s*\(3\)/ })).toBeInTheDocument()
    // Folders 10 to 12 match: page 1 again, and no pager while searching.
    expect(bodyRows().map((row) => row.getAttribute('aria-label'))).toEqual([
      'Folder 10 folder',
      'Folder 11 folder',
      'Folder 12 folder',
    ])
    expect(screen.queryByRole('button', { name: 'Next page' })).not.toBeInTheDocument()
  })

  it('sorts folders without a sharer last in both directions', async () => {
    const user = userEvent.setup({ delay: null })
    renderSection({ sharedFolders: [shared(1), shared(2, { sharedBy: 'Zed' }), shared(3, { sharedBy: 'Amy' })] })
    const order = () => bodyRows().map((row) => row.getAttribute('aria-label'))
    await user.click(screen.getByRole('button', { name: 'Sort by Folder owner' }))
    expect(order()).toEqual(['Folder 03 folder', 'Folder 02 folder', 'Folder 01 folder'])
    await user.click(screen.getByRole('button', { name: 'Sort by Folder owner' }))
    expect(order()).toEqual(['Folder 02 folder', 'Folder 03 folder', 'Folder 01 folder'])
  })

  it('shows a student no checkboxes and the Record column once one folder lets them record', () => {
    renderSection({
      isInstructor: false,
      sharedFolders: [shared(1, { myAccessRole: 'viewer' }), shared(2, { myAccessRole: 'author' })],
    })
    expect(screen.getByRole('heading', { name: /Shared with me/ })).toBeInTheDocument()
    expect(screen.queryAllByRole('checkbox')).toEqual([])
    expect(screen.getByRole('columnheader', { name: 'Record' })).toBeInTheDocument()
    expect(within(bodyRows()[0]!).queryByRole('button', { name: /Record here/ })).not.toBeInTheDocument()
    expect(within(bodyRows()[1]!).getByRole('button', { name: /Record here/ })).toBeInTheDocument()
  })

  it('says "Folder archived", or that the archive failed', async () => {
    const user = userEvent.setup({ delay: null })
    const success = vi.spyOn(toast, 'success')
    const error = vi.spyOn(toast, 'error')
    renderSection({
      sharedFolders: [shared(1), shared(2)],
      onArchiveFolder: vi.fn(async (id: string) => {
        if (id === 'f2') throw new Error('refused')
      }),
    })
    for (const title of ['Folder 01', 'Folder 02']) {
      await user.click(screen.getByRole('button', { name: `More options for '${title}'` }))
      await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Archive' }))
      await user.keyboard('{Escape}')
      await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument())
    }
    await waitFor(() => expect(error).toHaveBeenCalledWith('Could not archive folder. Please try again.'))
    expect(success).toHaveBeenCalledWith('Folder archived')
  })
})
