import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Toaster } from 'sonner'
import { installLayoutStubs } from '../../test/render'
import { setLogThreshold } from '../../core/logger'
import type { Folder, Pagination, Session } from '../../core/records'
import { sampleFolder, sampleSession, sampleUpload } from '../../core/records/testRecords'
import { DashboardHome, type DashboardHomeProps } from './DashboardHome'

const session = (n: number, title = `Lecture ${n}`): Session => ({
  ...(sampleSession as Session),
  localId: `s-${n}`,
  remoteId: `s-${n}`,
  title,
  uploads: [],
})
const folder = (n: number, title = `Folder ${n}`): Folder => ({
  ...(sampleFolder as Folder),
  localId: `f-${n}`,
  remoteId: `f-${n}`,
  title,
  remoteIsShared: false,
})
const pagination = (total: number, perPage: number): Pagination =>
  ({ total, lastPage: Math.ceil(total / perPage), currentPage: 1, perPage }) as Pagination

function renderHome(overrides: Partial<DashboardHomeProps> = {}) {
  const calls = {
    onArchiveSession: vi.fn(async (_id: string) => true),
    onArchiveFolder: vi.fn(async (_id: string) => {}),
    onMoveSessionsToFolder: vi.fn(async (ids: string[], _folderId: string): Promise<readonly string[]> => ids),
    onRecordSearch: vi.fn(),
    onSearchQueryChange: vi.fn(),
    onViewAllSessions: vi.fn(),
  }
  const props: DashboardHomeProps = {
    firstName: 'Ada',
    currentUserName: 'Ada Lovelace',
    sessions: [1, 2, 3].map((n) => session(n)),
    allSessions: null,
    sessionsPagination: pagination(3, 5),
    sessionsPage: 1,
    sessionsPerPage: 5,
    sessionsSyncing: false,
    searchQuery: '',
    searchHistory: [],
    folders: [1, 2, 3, 4, 5, 6, 7].map((n) => folder(n)),
    folderSessionCounts: {},
    foldersSyncing: false,
    sharedFolders: [],
    sharedFolderSessionCounts: {},
    sharedFoldersSyncing: false,
    onSessionsPageChange: vi.fn(),
    onSessionsPerPageChange: vi.fn(),
    onRemoveSearch: vi.fn(),
    onRecord: vi.fn(),
    onRecordIntoFolder: vi.fn(),
    onUpload: vi.fn(),
    onCreateFolder: vi.fn(async () => {}),
    onNavigateToFolder: vi.fn(),
    onOpenSession: vi.fn(),
    onRenameSession: vi.fn(async () => {}),
    onRenameFolder: vi.fn(async () => {}),
    onCopySessionId: vi.fn(),
    onUploadSupplementary: vi.fn(async () => 'u-1'),
    onDeleteSupplementary: vi.fn(async () => {}),
    onDownloadSupplementary: vi.fn(async () => ''),
    onRequestProNotes: vi.fn(),
    onViewAllFolders: vi.fn(),
    onViewAllSharedFolders: vi.fn(),
    onNavigateToInstructorPodium: vi.fn(),
    onManageSharing: vi.fn(),
    ...calls,
    ...overrides,
  }
  const view = render(
    <>
      <DashboardHome {...props} />
      <Toaster />
    </>,
  )
  return {
    ...calls,
    props,
    rerender: (next: Partial<DashboardHomeProps>) =>
      view.rerender(
        <>
          <DashboardHome {...props} {...next} />
          <Toaster />
        </>,
      ),
  }
}

const section = (name: string) => screen.getByRole('region', { name })
const rowsOf = (name: string) =>
  within(within(section(name)).getByRole('table'))
    .getAllByRole('row')
    .filter((row) => row.getAttribute('tabindex') === '0' && row.closest('tbody'))
const selectAllOf = (name: string) => within(section(name)).getByRole('checkbox', { name: `Select all ${name}` })

beforeEach(() => {
  installLayoutStubs()
  setLogThreshold('silent')
})

describe('the dashboard home', () => {
  it('greets by first name, or "there" without one', () => {
    const { rerender } = renderHome()
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Welcome, Ada!')
    rerender({ firstName: null })
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Welcome, there!')
  })

  it('selects every matching folder, on all pages, but only the sessions shown', async () => {
    const user = userEvent.setup({ delay: null })
    renderHome({ sessions: [1, 2, 3, 4, 5].map((n) => session(n)), sessionsPagination: pagination(12, 5) })
    expect(rowsOf('My folders')).toHaveLength(5)
    await user.click(selectAllOf('My folders'))
    expect(screen.getByText('7 selected')).toBeInTheDocument()
    // A session selection takes the place of the folders'.
    await user.click(selectAllOf('My folders'))
    await user.click(selectAllOf('My sessions'))
    expect(screen.getByText('5 selected')).toBeInTheDocument()
    expect(selectAllOf('My folders')).toBeDisabled()
  })

  it('pages a search over all sessions and records the term once typing rests', async () => {
    const all = Array.from({ length: 12 }, (_, index) => session(index + 1, `Biology ${index + 1}`))
    const { rerender, onRecordSearch } = renderHome({ allSessions: [...all, session(99, 'Chemistry')] })
    rerender({ searchQuery: ' b', allSessions: [...all, session(99, 'Chemistry')] })
    rerender({ searchQuery: ' bio ', allSessions: [...all, session(99, 'Chemistry')] })
    expect(within(section('My sessions')).getByRole('heading', { level: 2 })).toHaveTextContent('(12)')
    expect(rowsOf('My sessions')).toHaveLength(5)
    expect(within(section('My sessions')).getByText('Page 1 of 3')).toBeInTheDocument()
    await waitFor(() => expect(onRecordSearch).toHaveBeenCalledWith('bio'))
    expect(onRecordSearch).toHaveBeenCalledTimes(1)
  })

  it('opens the files of a search match that is on no loaded page with that session', async () => {
    const user = userEvent.setup({ delay: null })
    const far = {
      ...session(40, 'Biology far'),
      uploads: [{ ...sampleUpload, id: 'u-40', filename: 'far.pdf', mimeType: 'application/pdf' }],
    }
    renderHome({ searchQuery: 'biology', allSessions: [session(1, 'Biology near'), far] })
    await user.click(screen.getByRole('button', { name: "Upload files for 'Biology far'" }))
    const dialog = await screen.findByRole('dialog', { name: 'Supplementary Materials' })
    expect(within(dialog).getByText('Biology far')).toBeInTheDocument()
    expect(within(dialog).getByText('far.pdf')).toBeInTheDocument()
  })

  it('archives sessions, then folders; keeps what failed selected and counts the folders archived', async () => {
    const user = userEvent.setup({ delay: null })
    const onArchiveFolder = vi.fn(async (id: string) => {
      if (id === 'f-2') throw new Error('refused')
    })
    const order: string[] = []
    const onArchiveSession = vi.fn(async (id: string) => {
      order.push(id)
      return true
    })
    renderHome({ onArchiveFolder, onArchiveSession })
    await user.click(selectAllOf('My sessions'))
    await user.click(screen.getByRole('button', { name: 'Archive' }))
    await waitFor(() => expect(onArchiveSession).toHaveBeenCalledTimes(3))
    await waitFor(() => expect(screen.queryByRole('toolbar', { name: 'Selection actions' })).not.toBeInTheDocument())

    await user.click(within(rowsOf('My folders')[0]!).getByRole('checkbox'))
    await user.click(within(rowsOf('My folders')[1]!).getByRole('checkbox'))
    await user.click(within(rowsOf('My folders')[2]!).getByRole('checkbox'))
    await user.click(screen.getByRole('button', { name: 'Archive' }))
    await screen.findByText('Archived 2 folders')
    await screen.findByText('Could not archive folder. Please try again.')
    expect(screen.getByText('1 selected')).toBeInTheDocument()
    expect(within(rowsOf('My folders')[1]!).getByRole('checkbox')).toBeChecked()
  })

  it('moves dragged sessions from the ids kept at the drag, and nothing once the drag ended', async () => {
    const { onMoveSessionsToFolder } = renderHome()
    const sessionsDrag = () => {
      const data = new Map<string, string>()
      return {
        dataTransfer: {
          types: ['application/x-session-ids'],
          setData: (type: string, value: string) => data.set(type, value),
          getData: (type: string) => data.get(type) ?? '',
          setDragImage: () => {},
          effectAllowed: 'none',
        },
      }
    }
    const handle = (row: HTMLElement) => row.querySelector('[draggable="true"]') as HTMLElement
    fireEvent.click(within(rowsOf('My sessions')[0]!).getByRole('checkbox'))
    fireEvent.click(within(rowsOf('My sessions')[2]!).getByRole('checkbox'))

    const drag = sessionsDrag()
    fireEvent.dragStart(handle(rowsOf('My sessions')[2]!), drag)
    expect(drag.dataTransfer.getData('application/x-session-ids')).toBe('["s-1","s-3"]')
    fireEvent.drop(rowsOf('My folders')[0]!, drag)
    await screen.findByText('Moved 2 sessions to folder')
    expect(onMoveSessionsToFolder).toHaveBeenCalledWith(['s-1', 's-3'], 'f-1')

    // A cancelled drag, then something dropped that still claims to be sessions: nothing moves.
    fireEvent.dragStart(handle(rowsOf('My sessions')[1]!), sessionsDrag())
    act(() => void document.dispatchEvent(new Event('dragend')))
    fireEvent.drop(rowsOf('My folders')[1]!, sessionsDrag())
    expect(onMoveSessionsToFolder).toHaveBeenCalledTimes(1)
  })

  it('shows only the section links at 450 px', () => {
    const matchMedia = window.matchMedia
    window.matchMedia = ((query: string) => ({
      matches: query === '(max-width: 450px)',
      addEventListener: () => {},
      removeEventListener: () => {},
    })) as unknown as typeof window.matchMedia
    try {
      const { onViewAllSessions } = renderHome()
      const links = screen.getByRole('navigation', { name: 'Sections' })
      expect(screen.queryByRole('region', { name: 'My sessions' })).not.toBeInTheDocument()
      fireEvent.click(within(links).getByRole('button', { name: /My sessions/ }))
      expect(onViewAllSessions).toHaveBeenCalled()
    } finally {
      window.matchMedia = matchMedia
    }
  })
})
