import { activeRecordingDefaults, createActiveRecordingStore } from './ActiveRecordingStore'
import { createDashboardSearchStore } from './DashboardSearchStore'
import { createPoppedPanelStore } from './PoppedPanelStore'

describe('PoppedPanelStore', () => {
  it('keeps one pair when a panel is marked twice, in the order popped', () => {
    const store = createPoppedPanelStore()
    store.getState().markPoppedOut('s1', 'notes')
    store.getState().markPoppedOut('s1', 'transcript')
    store.getState().markPoppedOut('s1', 'notes')
    store.getState().markPoppedOut('s2', 'video')
    expect(store.getState().popped).toHaveLength(3)
    expect(store.getState().poppedForSession('s1')).toEqual(['notes', 'transcript'])
  })

  it('restores one pair and leaves the others', () => {
    const store = createPoppedPanelStore()
    store.getState().markPoppedOut('s1', 'notes')
    store.getState().markPoppedOut('s2', 'notes')
    store.getState().markRestored('s1', 'notes')
    expect(store.getState().isPoppedOut('s1', 'notes')).toBe(false)
    expect(store.getState().isPoppedOut('s2', 'notes')).toBe(true)
    store.getState().reset()
    expect(store.getState().popped).toEqual([])
  })
})

describe('ActiveRecordingStore', () => {
  it('activates, follows the recording and goes back to its defaults', () => {
    const store = createActiveRecordingStore()
    store.getState().activate('local-1', 'Lecture', 'recording', 12)
    store.getState().tick()
    store.getState().updateState('paused')
    store.getState().updateTitle('Lecture 2')
    expect(store.getState()).toMatchObject({
      isActive: true,
      state: 'paused',
      elapsedSeconds: 13,
      title: 'Lecture 2',
      localSessionId: 'local-1',
    })
    store.getState().deactivate()
    expect(store.getState()).toMatchObject(activeRecordingDefaults)
  })
})

describe('DashboardSearchStore', () => {
  it('sets and clears the query', () => {
    const store = createDashboardSearchStore()
    store.getState().setQuery('cells')
    expect(store.getState().query).toBe('cells')
    store.getState().clear()
    expect(store.getState().query).toBe('')
  })

  it('is kept in memory only', () => {
    localStorage.clear()
    createDashboardSearchStore().getState().setQuery('cells')
    expect(localStorage.length).toBe(0)
  })
})
