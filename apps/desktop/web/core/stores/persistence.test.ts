import { createOnboardingStore } from './OnboardingStore'
import { createReadingVoiceStore } from './ReadingVoiceStore'
import { createUiPreferencesStore, uiPreferenceDefaults } from './UiPreferencesStore'
import { fillStorageLeaving, writeFromOtherWindow } from './testing/storageQuota'

const migrationError = "State loaded from storage couldn't be migrated since no migrate function was provided"

const stored = (key: string): unknown => JSON.parse(localStorage.getItem(key) ?? 'null')

beforeEach(() => {
  localStorage.clear()
})

afterEach(() => {
  vi.restoreAllMocks()
})

describe('loading a persisted store', () => {
  it('starts from the defaults when nothing is stored, and writes nothing', () => {
    const store = createUiPreferencesStore()
    expect(store.getState()).toMatchObject(uiPreferenceDefaults)
    expect(localStorage.getItem('qv-ui')).toBeNull()
  })

  it('ignores text that is not JSON, silently, and leaves it in place until the next change', () => {
    const errors = vi.spyOn(console, 'error')
    localStorage.setItem('qv-onboarding', '{not json')
    const store = createOnboardingStore()
    expect(store.getState().completed).toBe(false)
    expect(errors).not.toHaveBeenCalled()
    expect(localStorage.getItem('qv-onboarding')).toBe('{not json')
    store.getState().finish()
    expect(stored('qv-onboarding')).toEqual({ state: { completed: true }, version: 0 })
  })

  it('ignores a record of another version with the console error', () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {})
    const value = JSON.stringify({ state: { voiceByLanguage: { 'fr-FR': 'v-9' } }, version: 0 })
    localStorage.setItem('qv-reading-voice', value)
    const store = createReadingVoiceStore()
    expect(store.getState().voiceByLanguage).toEqual({})
    expect(errors).toHaveBeenCalledWith(migrationError)
    expect(localStorage.getItem('qv-reading-voice')).toBe(value)
  })

  it('takes each stored field over its default and keeps the defaults of the others, unchecked', () => {
    localStorage.setItem('qv-ui', JSON.stringify({ state: { textSize: 'huge' }, version: 0 }))
    const store = createUiPreferencesStore()
    expect(store.getState()).toMatchObject({ ...uiPreferenceDefaults, textSize: 'huge' })
    expect(stored('qv-ui')).toEqual({ state: { textSize: 'huge' }, version: 0 })
  })

  it.each([
    ['without a version', { state: { sidebarWidth: 400 } }],
    ['with the same version', { state: { sidebarWidth: 400 }, version: 0 }],
    ['with a version that is not a number', { state: { sidebarWidth: 400 }, version: '7' }],
  ])('accepts a record %s', (_label, record) => {
    localStorage.setItem('qv-ui', JSON.stringify(record))
    expect(createUiPreferencesStore().getState().sidebarWidth).toBe(400)
  })

  it('replaces a nested map whole rather than merging it', () => {
    localStorage.setItem(
      'qv-reading-voice',
      JSON.stringify({ state: { voiceByLanguage: { 'nb-NO': 'v-1' } }, version: 1 }),
    )
    expect(createReadingVoiceStore().getState().voiceByLanguage).toEqual({ 'nb-NO': 'v-1' })
  })

  it('never lets stored data replace an action', () => {
    localStorage.setItem('qv-ui', JSON.stringify({ state: { setSidebarWidth: 5, sidebarWidth: 300 }, version: 0 }))
    const store = createUiPreferencesStore()
    store.getState().setSidebarWidth(500)
    expect(store.getState().sidebarWidth).toBe(500)
  })
})

describe('writing a persisted store', () => {
  it('writes {state, version} of the persisted fields after every change, stored or not', () => {
    const store = createUiPreferencesStore()
    store.getState().setSettingsOpen(true, 'support')
    expect(stored('qv-ui')).toEqual({
      state: {
        sidebarWidth: 320,
        sidebarCollapsed: false,
        displayLanguage: 'en-US',
        dateFormat: 'DD/MM/YYYY',
        textSize: 'medium',
        bulletStyle: 'disc',
      },
      version: 0,
    })
  })

  it('writes the version of the store', () => {
    createReadingVoiceStore().getState().setVoiceForLanguage('en-GB', 'v-2')
    expect(stored('qv-reading-voice')).toEqual({ state: { voiceByLanguage: { 'en-GB': 'v-2' } }, version: 1 })
  })

  it('raises a refused write to the caller, keeps the change in memory and the old value in storage', () => {
    const store = createUiPreferencesStore()
    store.getState().setSidebarWidth(300)
    const before = localStorage.getItem('qv-ui')
    fillStorageLeaving(0)
    expect(() => store.getState().setDateFormat('MMMM DD, YYYY')).toThrow(/quota/i)
    expect(store.getState().dateFormat).toBe('MMMM DD, YYYY')
    expect(localStorage.getItem('qv-ui')).toBe(before)
  })
})

describe('without local storage', () => {
  it('works in memory only', () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('The operation is insecure.', 'SecurityError')
    })
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    const store = createUiPreferencesStore()
    store.getState().setSidebarWidth(500)
    expect(store.getState().sidebarWidth).toBe(500)
  })
})

describe('two windows on one storage', () => {
  it('keep each other’s changes', () => {
    const main = createUiPreferencesStore()
    const popout = createUiPreferencesStore()

    main.getState().setSidebarWidth(500)
    writeFromOtherWindow('qv-ui', localStorage.getItem('qv-ui') ?? '')
    popout.getState().setTextSize('large')
    writeFromOtherWindow('qv-ui', localStorage.getItem('qv-ui') ?? '')

    for (const window of [main, popout]) {
      expect(window.getState()).toMatchObject({ sidebarWidth: 500, textSize: 'large' })
    }
    expect(stored('qv-ui')).toMatchObject({ state: { sidebarWidth: 500, textSize: 'large' } })
  })

  it('keep their own fields that are not stored', () => {
    const main = createUiPreferencesStore()
    main.getState().setSettingsOpen(true, 'customisation')
    writeFromOtherWindow('qv-ui', JSON.stringify({ state: { sidebarCollapsed: true }, version: 0 }))
    expect(main.getState()).toMatchObject({ sidebarCollapsed: true, settingsOpen: true, settingsTab: 'customisation' })
  })

  it('ignore another window removing the key', () => {
    const main = createUiPreferencesStore()
    main.getState().setSidebarWidth(600)
    localStorage.removeItem('qv-ui')
    window.dispatchEvent(new StorageEvent('storage', { key: 'qv-ui', newValue: null, storageArea: localStorage }))
    expect(main.getState().sidebarWidth).toBe(600)
  })
})
