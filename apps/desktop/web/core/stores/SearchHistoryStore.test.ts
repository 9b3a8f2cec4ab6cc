import { createSearchHistoryStore, searchHistoryScopes } from './SearchHistoryStore'

beforeEach(() => localStorage.clear())

function recorded(terms: string[], scope = 'dashboard-sessions') {
  const store = createSearchHistoryStore()
  for (const term of terms) store.getState().record(scope, term)
  return store
}

describe('SearchHistoryStore', () => {
  it('starts with the five scopes empty', () => {
    expect(createSearchHistoryStore().getState().history).toEqual(searchHistoryScopes)
  })

  it.each([
    ['puts the latest term first', ['biology', 'chemistry'], ['chemistry', 'biology']],
    ['trims the term', ['  physics  '], ['physics']],
    ['ignores a blank term', ['maths', '   ', ''], ['maths']],
    [
      'keeps the new spelling of a term that differs only in case and drops the older one',
      ['Biology', 'chemistry', '  BIOLOGY '],
      ['BIOLOGY', 'chemistry'],
    ],
    ['lets a sixth distinct term push out the oldest', ['a', 'b', 'c', 'd', 'e', 'f'], ['f', 'e', 'd', 'c', 'b']],
  ])('record %s', (_label, terms, expected) => {
    expect(recorded(terms).getState().getHistory('dashboard-sessions')).toEqual(expected)
  })

  it('removes every term equal when case is ignored, in that scope only', () => {
    const store = recorded(['Biology', 'chemistry'])
    store.getState().record('archive', 'biology')
    store.getState().remove('dashboard-sessions', 'BIOLOGY')
    expect(store.getState().getHistory('dashboard-sessions')).toEqual(['chemistry'])
    expect(store.getState().getHistory('archive')).toEqual(['biology'])
  })

  it('clears a scope', () => {
    const store = recorded(['a', 'b'])
    store.getState().clear('dashboard-sessions')
    expect(store.getState().getHistory('dashboard-sessions')).toEqual([])
  })

  it('adds an unknown scope on its first record and gives an empty list before', () => {
    const store = createSearchHistoryStore()
    expect(store.getState().getHistory('podium')).toEqual([])
    expect(store.getState().getHistory('constructor')).toEqual([])
    store.getState().record('podium', 'camera')
    expect(store.getState().history).toMatchObject({ ...searchHistoryScopes, podium: ['camera'] })
  })
})
