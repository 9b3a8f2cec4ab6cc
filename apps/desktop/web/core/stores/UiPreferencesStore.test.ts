import { createUiPreferencesStore, uiPreferenceDefaults } from './UiPreferencesStore'

beforeEach(() => localStorage.clear())

describe('UiPreferencesStore', () => {
  it.each([
    [100, 260],
    [259, 260],
    [260, 260],
    [300, 300],
    [640, 640],
    [1000, 640],
  ])('setSidebarWidth(%i) stores %i', (width, expected) => {
    const store = createUiPreferencesStore()
    store.getState().setSidebarWidth(width)
    expect(store.getState().sidebarWidth).toBe(expected)
  })

  it.each([
    ['opening with a tab', true, 'support', 'support'],
    ['opening without a tab', true, undefined, null],
    ['closing with a tab', false, 'support', null],
  ] as const)('setSettingsOpen %s', (_label, open, tab, expectedTab) => {
    const store = createUiPreferencesStore()
    store.getState().setSettingsOpen(true, 'customisation')
    store.getState().setSettingsOpen(open, tab)
    expect(store.getState()).toMatchObject({ settingsOpen: open, settingsTab: expectedTab })
  })

  it('reset brings every field back to its default', () => {
    const store = createUiPreferencesStore()
    const s = store.getState()
    s.setSidebarWidth(500)
    s.setSidebarCollapsed(true)
    s.setDisplayLanguage('nb-NO')
    s.setDateFormat('YYYY-MM-DD')
    s.setTextSize('x-large')
    s.setBulletStyle('dash')
    s.setSettingsOpen(true, 'support')
    s.setCurrentSessionUploadId('u-1')
    store.getState().reset()
    expect(store.getState()).toMatchObject(uiPreferenceDefaults)
  })
})
