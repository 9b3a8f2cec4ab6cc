import { createNavigationHistoryStore, selectCanGoForward, type HistoryAction } from './NavigationHistoryStore'

type Step = [pathname: string, routerIndex: number, action: HistoryAction]

function after(steps: Step[]) {
  const store = createNavigationHistoryStore()
  for (const [pathname, routerIndex, action] of steps) store.getState().record(pathname, routerIndex, action)
  return store.getState()
}

const paths = (state: { entries: { pathname: string }[] }) => state.entries.map((e) => e.pathname)

const threePushes: Step[] = [
  ['/dashboard', 0, 'PUSH'],
  ['/archive', 1, 'PUSH'],
  ['/upload', 2, 'PUSH'],
]

describe('NavigationHistoryStore', () => {
  it('starts with the first entry whatever the action', () => {
    const state = after([['/dashboard', 3, 'BACK']])
    expect(state).toMatchObject({ entries: [{ pathname: '/dashboard', routerIndex: 3 }], currentIndex: 0 })
  })

  it('after a back the forward button is on; a push then drops the old third entry', () => {
    const back = after([...threePushes, ['/archive', 1, 'BACK']])
    expect(back.currentIndex).toBe(1)
    expect(selectCanGoForward(back)).toBe(true)
    const pushed = after([...threePushes, ['/archive', 1, 'BACK'], ['/profile', 2, 'PUSH']])
    expect(paths(pushed)).toEqual(['/dashboard', '/archive', '/profile'])
    expect(selectCanGoForward(pushed)).toBe(false)
  })

  it('a replace changes the current entry only', () => {
    const state = after([...threePushes, ['/archive', 1, 'BACK'], ['/archive?q=x', 1, 'REPLACE']])
    expect(paths(state)).toEqual(['/dashboard', '/archive?q=x', '/upload'])
    expect(state.currentIndex).toBe(1)
  })

  it.each([
    [
      'older than every kept entry goes first',
      ['/old', -1, 'BACK'] as Step,
      ['/old', '/dashboard', '/archive', '/upload'],
      0,
    ],
    [
      'newer than every kept entry goes last',
      ['/new', 5, 'FORWARD'] as Step,
      ['/dashboard', '/archive', '/upload', '/new'],
      3,
    ],
    ['already kept moves the position only', ['/dashboard', 0, 'GO'] as Step, ['/dashboard', '/archive', '/upload'], 0],
  ])('a move to an index %s', (_label, step, expectedPaths, expectedIndex) => {
    const state = after([...threePushes, step])
    expect(paths(state)).toEqual(expectedPaths)
    expect(state.currentIndex).toBe(expectedIndex)
  })

  it('keeps the last 50 entries after 60 pushes', () => {
    const state = after(Array.from({ length: 60 }, (_, i): Step => [`/p${i}`, i, 'PUSH']))
    expect(state.entries).toHaveLength(50)
    expect(state.entries[0]?.pathname).toBe('/p10')
    expect(state.currentIndex).toBe(49)
  })

  it('keeps the first 50 when an older entry is put in front of a full history', () => {
    const full = Array.from({ length: 50 }, (_, i): Step => [`/p${i}`, i + 1, 'PUSH'])
    const state = after([...full, ['/p0', 1, 'BACK'], ['/first', 0, 'BACK']])
    expect(state.entries).toHaveLength(50)
    expect(paths(state).at(0)).toBe('/first')
    expect(paths(state).at(-1)).toBe('/p48')
    expect(state.currentIndex).toBe(0)
  })

  it('reset empties the history', () => {
    const store = createNavigationHistoryStore()
    store.getState().record('/dashboard', 0, 'PUSH')
    store.getState().reset()
    expect(store.getState()).toMatchObject({ entries: [], currentIndex: -1 })
    expect(selectCanGoForward(store.getState())).toBe(false)
  })
})
