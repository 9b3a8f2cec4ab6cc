import '../../uploads/testing/nodeBlobs'
import { screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { toast } from 'sonner'
import { clearSessionPrefetch, getPrefetchedSession } from '../../sessions'
import { createAccount, signInAs, withLocalServer, type LocalServer, type TestAccount } from '../../test/localServer'
import { freshListPage, openAppAt } from '../../test/routePage'

let server: LocalServer
let account: TestAccount
let seeded = 0
withLocalServer((started) => (server = started))

beforeEach(async () => {
  freshListPage()
  clearSessionPrefetch()
  account = await createAccount(server, 'Sid', 'Sessions')
  await signInAs(server, account)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await server.api('DELETE', '/__test/faults')
})

async function seedSessions(titles: string[]): Promise<string[]> {
  const sessions = titles.map((title) => ({ id: `all-page-${(seeded += 1)}`, owner: account.email, title }))
  const answer = await server.api('POST', '/__test/seed', { sessions })
  expect(answer.status).toBe(200)
  return sessions.map((session) => session.id)
}

const row = (title: string) => screen.findByRole('row', { name: new RegExp(`^${title}\\b`) })
const bar = () => screen.getByRole('toolbar', { name: 'Selection actions' })

describe('the all-sessions page with the local server', () => {
  it('reports a bulk archive the server partly refused once, and keeps only the refused session selected', async () => {
    const user = userEvent.setup({ delay: null })
    const error = vi.spyOn(toast, 'error')
    const [, refused] = await seedSessions(['Alpha', 'Beta', 'Gamma'])
    await server.api('POST', '/__test/faults', {
      method: 'PUT',
      path: `/self/sessions/${refused}/archive`,
      status: 500,
    })
    openAppAt('/sessions')
    await row('Gamma')
    await user.click(screen.getByRole('checkbox', { name: 'Select all My sessions' }))
    await user.click(within(bar()).getByRole('button', { name: 'Archive' }))
    await waitFor(() => expect(error).toHaveBeenCalledWith('Could not archive 1 session. Please try again.'))
    expect(error).toHaveBeenCalledOnce()
    await waitFor(() => expect(bar()).toHaveTextContent('1 selected'))
    expect(within(await row('Beta')).getByRole('checkbox')).toBeChecked()
    await waitFor(() => expect(screen.queryByRole('row', { name: /^Alpha\b/ })).not.toBeInTheDocument())
  })

  it('keeps all twelve matches of a search after one of them is renamed', async () => {
    const user = userEvent.setup({ delay: null })
    await seedSessions([...Array.from({ length: 12 }, (_, index) => `Match ${index + 1}`), 'Other 1', 'Other 2'])
    openAppAt('/sessions')
    await row('Other 2')
    await user.type(screen.getByRole('searchbox', { name: 'Search folders and sessions' }), 'match')
    expect(await screen.findByText('12 total')).toBeInTheDocument()
    const [first] = screen.getAllByRole('row', { name: /^Match \d+\b/ })
    const title = /^Match \d+/.exec(first!.getAttribute('aria-label') ?? '')![0]
    await user.click(within(first!).getByRole('button', { name: `More options for '${title}'` }))
    await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Rename' }))
    const box = await screen.findByRole('textbox')
    await user.clear(box)
    await user.type(box, `${title} revised{Enter}`)
    // The rename reloads the list; the search's matches come back whole, the renamed one among them.
    await row(`${title} revised`)
    expect(await screen.findByText('12 total')).toBeInTheDocument()
    expect(screen.getByText('Page 1 of 3')).toBeInTheDocument()
  })

  it('says a copy the clipboard refused failed', async () => {
    const user = userEvent.setup({ delay: null })
    const error = vi.spyOn(toast, 'error')
    const success = vi.spyOn(toast, 'success')
    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValue(new DOMException('Denied', 'NotAllowedError'))
    await seedSessions(['Copied'])
    openAppAt('/sessions')
    await user.click(within(await row('Copied')).getByRole('button', { name: "More options for 'Copied'" }))
    await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Copy Session ID' }))
    await waitFor(() => expect(error).toHaveBeenCalledWith('Could not copy the session ID.'))
    expect(success).not.toHaveBeenCalledWith('Session ID copied to clipboard')
  })

  it('drops the prefetched session when a file is added, so the session page sees the file', async () => {
    const user = userEvent.setup({ delay: null })
    const success = vi.spyOn(toast, 'success')
    const [id] = await seedSessions(['Handouts'])
    openAppAt('/sessions')
    await row('Handouts')
    await waitFor(() => expect(getPrefetchedSession(id!)).not.toBeNull())
    await user.click(screen.getByRole('button', { name: "Upload files for 'Handouts'" }))
    const dialog = await screen.findByRole('dialog', { name: 'Supplementary Materials' })
    await user.upload(
      within(dialog).getByLabelText('Select supplementary file'),
      new File(['notes'], 'notes.txt', { type: 'text/plain' }),
    )
    await waitFor(() => expect(success).toHaveBeenCalledWith("'notes.txt' uploaded"), { timeout: 15_000 })
    // The list refreshed and prefetched the session again, this time with its file.
    await waitFor(
      () =>
        expect(getPrefetchedSession(id!)?.sessionDetail.uploads.map((upload) => upload.title)).toContain('notes.txt'),
      { timeout: 15_000 },
    )
  })
})
