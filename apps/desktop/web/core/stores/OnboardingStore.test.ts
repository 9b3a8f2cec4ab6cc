import { createOnboardingStore, onboardingDefaults } from './OnboardingStore'

beforeEach(() => localStorage.clear())

const eventFieldsCleared = { lastEventName: null, lastEventId: 0 }

describe('OnboardingStore', () => {
  it('moves the step, never below 0', () => {
    const store = createOnboardingStore()
    const s = store.getState()
    s.start()
    s.back()
    expect(store.getState().stepIndex).toBe(0)
    s.advance()
    s.advance()
    expect(store.getState().stepIndex).toBe(2)
    s.back()
    expect(store.getState().stepIndex).toBe(1)
    s.goTo(-3)
    expect(store.getState().stepIndex).toBe(0)
    s.goTo(7)
    expect(store.getState().stepIndex).toBe(7)
  })

  it.each([
    [
      'start',
      (s: ReturnType<typeof createOnboardingStore>) => s.getState().start(),
      { running: true, moduleRoute: null },
    ],
    [
      'autoStart',
      (s: ReturnType<typeof createOnboardingStore>) => s.getState().autoStart(),
      { running: true, moduleRoute: null },
    ],
    [
      'startModule',
      (s: ReturnType<typeof createOnboardingStore>) => s.getState().startModule('/upload'),
      { running: true, moduleRoute: '/upload' },
    ],
  ])('%s starts at step 0 with the event fields cleared and completed unchanged', (_name, act, expected) => {
    const store = createOnboardingStore()
    store.getState().finish()
    store.getState().signalEvent('folder-dialog-opened')
    store.getState().goTo(4)
    act(store)
    expect(store.getState()).toMatchObject({ ...expected, stepIndex: 0, completed: true, ...eventFieldsCleared })
  })

  it.each([
    ['finish', { running: false, completed: true }],
    ['stop', { running: false, completed: false }],
    ['reset', { running: true, completed: false }],
    ['clear', { running: false, completed: false }],
  ] as const)('%s runs the clean-ups and ends as the table says', (name, expected) => {
    const store = createOnboardingStore()
    const calls: string[] = []
    store.getState().startModule('/record')
    store.getState().advance()
    store.getState().signalEvent('x')
    store.getState().registerCleanup(() => calls.push('first'))
    store.getState().registerCleanup(() => calls.push('second'))
    store.getState()[name]()
    expect(calls).toEqual(['first', 'second'])
    expect(store.getState()).toMatchObject({ ...expected, stepIndex: 0, moduleRoute: null, ...eventFieldsCleared })
  })

  it('stop with a failing clean-up still stops the tour and empties the set', () => {
    const store = createOnboardingStore()
    const later = vi.fn()
    store.getState().start()
    store.getState().registerCleanup(() => {
      throw new Error('dialog already gone')
    })
    store.getState().registerCleanup(later)
    store.getState().stop()
    expect(store.getState().running).toBe(false)
    expect(later).toHaveBeenCalledOnce()
    store.getState().stop()
    expect(later).toHaveBeenCalledOnce()
  })

  it('an unregistered clean-up is not run', () => {
    const store = createOnboardingStore()
    const cleanup = vi.fn()
    const unregister = store.getState().registerCleanup(cleanup)
    unregister()
    store.getState().finish()
    expect(cleanup).not.toHaveBeenCalled()
  })

  it('counts signalled events so the same name twice is seen twice', () => {
    const store = createOnboardingStore()
    store.getState().signalEvent('folder-dialog-opened')
    store.getState().signalEvent('folder-dialog-opened')
    expect(store.getState()).toMatchObject({ lastEventName: 'folder-dialog-opened', lastEventId: 2 })
  })

  it('keeps only completed across a restart', () => {
    const first = createOnboardingStore()
    first.getState().start()
    first.getState().advance()
    first.getState().finish()
    first.getState().start()
    first.getState().advance()
    const restarted = createOnboardingStore()
    expect(restarted.getState()).toMatchObject({ ...onboardingDefaults, completed: true })
  })
})
