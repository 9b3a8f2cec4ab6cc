import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { Toaster } from 'sonner'
import type { Student, StudentPage } from '../../core/records'
import { Dialog, DialogContent, DialogTitle } from '../../ui'
import { installLayoutStubs } from '../../test/render'
import type { PeopleQuery } from '../api/peopleApi'
import { PeoplePicker } from './PeoplePicker'
import type { PendingGrant } from './pendingGrants'
import { peopleSearchDebounceMs } from './usePeopleSearch'

const person = (n: number): Student => ({
  userId: `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`,
  firstName: `Person${n}`,
  lastName: 'Tester',
  email: `person${n}@example.com`,
})

interface Call {
  query: PeopleQuery
  resolve: (page: StudentPage) => void
  reject: (error: unknown) => void
}

/** A search whose answers the test gives, one call at a time. */
function heldSearch() {
  const calls: Call[] = []
  const search = (query: PeopleQuery) =>
    new Promise<StudentPage>((resolve, reject) => {
      calls.push({ query, resolve, reject })
    })
  return { calls, search }
}

function Harness({
  search,
  initial = [],
  invite,
}: {
  search: (q: PeopleQuery) => Promise<StudentPage>
  initial?: PendingGrant[]
  invite?: boolean
}) {
  const [pending, setPending] = useState<PendingGrant[]>(initial)
  return (
    <Dialog open>
      <DialogContent>
        <DialogTitle>Share</DialogTitle>
        <PeoplePicker
          pendingGrants={pending}
          onPendingGrantsChange={setPending}
          onSearch={search}
          {...(invite ? { onInviteStudents: async () => ({ results: [] }) } : {})}
        />
        <output data-testid="pending">{pending.map((grant) => grant.userId.slice(-2)).join(',')}</output>
      </DialogContent>
      <Toaster />
    </Dialog>
  )
}

beforeEach(() => {
  installLayoutStubs()
})
afterEach(() => {
  vi.useRealTimers()
})

const box = () => screen.getByRole('combobox', { name: 'Search for users...' })
const options = () => screen.queryAllByRole('option').map((option) => option.getAttribute('aria-label'))
const pendingIds = () => screen.getByTestId('pending').textContent

async function answer(call: Call | undefined, page: StudentPage) {
  await act(async () => call?.resolve(page))
}

describe('PeoplePicker', () => {
  it('searches once on opening, then once per pause in typing with the whole text', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    const { calls, search } = heldSearch()
    render(<PeoplePicker pendingGrants={[]} onPendingGrantsChange={() => {}} onSearch={search} />)
    expect(calls.map((call) => call.query.query)).toEqual([''])
    for (const text of ['a', 'ad', 'ada']) fireEvent.change(box(), { target: { value: text } })
    act(() => vi.advanceTimersByTime(peopleSearchDebounceMs - 1))
    expect(calls).toHaveLength(1)
    act(() => vi.advanceTimersByTime(1))
    expect(calls.map((call) => call.query.query)).toEqual(['', 'ada'])
    expect(calls[0]?.query.signal?.aborted).toBe(true)
  })

  it('never shows the answer of a search it abandoned', async () => {
    const { calls, search } = heldSearch()
    const user = userEvent.setup({ delay: null })
    render(<Harness search={search} />)
    await user.type(box(), 'b')
    await waitFor(() => expect(calls).toHaveLength(2))
    await answer(calls[1], { students: [person(2)], nextCursor: null })
    await answer(calls[0], { students: [person(1)], nextCursor: null })
    expect(options()).toEqual(['Select Person2 Tester'])
  })

  it('walks the results by keyboard; Enter adds, and Escape closes only the list', async () => {
    const { calls, search } = heldSearch()
    const user = userEvent.setup({ delay: null })
    render(<Harness search={search} />)
    await answer(calls[0], { students: [person(1), person(2), person(3)], nextCursor: null })
    await user.click(box())
    const highlighted = () => box().getAttribute('aria-activedescendant')
    const idOf = (n: number) => screen.getByRole('option', { name: `Select Person${n} Tester` }).id

    await user.keyboard('{ArrowDown}')
    expect(highlighted()).toBe(idOf(1))
    await user.keyboard('{ArrowUp}')
    expect(highlighted()).toBeNull()
    await user.keyboard('{ArrowDown}{ArrowDown}{ArrowDown}{ArrowDown}')
    expect(highlighted()).toBe(idOf(3))
    await user.keyboard('{Enter}')
    expect(pendingIds()).toBe('03')
    expect(options()).toEqual(['Select Person1 Tester', 'Select Person2 Tester'])

    await user.keyboard('{Escape}')
    expect(screen.queryByRole('listbox')).toBeNull()
    expect(screen.getByRole('dialog', { name: 'Share' })).toBeInTheDocument()
    await user.keyboard('{ArrowDown}')
    expect(screen.getByRole('listbox', { name: 'User search results' })).toBeInTheDocument()
  })

  it.each<[string, Student[], string[], string, boolean, string]>([
    ['nobody at all', [], [], '', false, 'No users in your organisation yet.'],
    ['everyone already chosen', [person(1)], ['1'], '', false, 'No more users in your organisation to select.'],
    ['nobody for a text', [], [], '  zed ', false, 'No users found for "zed"'],
    ['nobody for a text, with invitations', [], [], 'zed', true, 'Add'],
  ])('says so when it finds %s', async (_, found, chosen, text, invite, shown) => {
    const { calls, search } = heldSearch()
    const user = userEvent.setup({ delay: null })
    const initial = chosen.map((n) => ({ userId: person(Number(n)).userId }))
    render(<Harness search={search} initial={initial} invite={invite} />)
    if (text !== '') {
      await user.type(box(), text)
      await waitFor(() => expect(calls.at(-1)?.query.query).toBe(text))
    } else {
      await user.click(box())
    }
    await answer(calls.at(-1), { students: found, nextCursor: null })
    expect(screen.getByText(shown)).toBeInTheDocument()
    if (!invite) expect(screen.queryByRole('button', { name: 'Add' })).toBeNull()
  })

  it('keeps the results shown when the next page fails', async () => {
    const observers: ((entries: { isIntersecting: boolean }[]) => void)[] = []
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        constructor(callback: (entries: { isIntersecting: boolean }[]) => void) {
          observers.push(callback)
        }
        observe() {}
        disconnect() {}
      },
    )
    const { calls, search } = heldSearch()
    const user = userEvent.setup({ delay: null })
    render(<Harness search={search} />)
    await answer(calls[0], { students: [person(1), person(2)], nextCursor: 'c2' })
    await user.click(box())
    act(() => observers.at(-1)?.([{ isIntersecting: true }]))
    expect(calls[1]?.query.cursor).toBe('c2')
    await act(async () => calls[1]?.reject(new Error('down')))
    expect(options()).toEqual(['Select Person1 Tester', 'Select Person2 Tester'])
    expect(await screen.findByText('Could not update sharing. Please try again.')).toBeInTheDocument()
    expect(
      within(screen.getByRole('dialog', { name: 'Share' })).getByTestId('people-picker-sentinel'),
    ).toBeInTheDocument()
    vi.unstubAllGlobals()
  })
})
