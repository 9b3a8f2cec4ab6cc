import {
  ActiveRecordingStore,
  DashboardSearchStore,
  NavigationHistoryStore,
  OnboardingStore,
  PoppedPanelStore,
  ReadingVoiceStore,
  SearchHistoryStore,
  SpeakerCustomisationStore,
  TranscriptCache,
  UiPreferencesStore,
  UploadRecoveryStore,
  WaveformCache,
  registerReset,
  registeredStoreNames,
  resetAllStores,
  searchHistoryScopes,
  uiPreferenceDefaults,
} from '.'

describe('resetAllStores', () => {
  it('resets every store of the window, in the order of the sign-out wipe', () => {
    UiPreferencesStore.getState().setDisplayLanguage('fr-CA')
    ReadingVoiceStore.getState().setVoiceForLanguage('fr-CA', 'v-1')
    OnboardingStore.getState().finish()
    UploadRecoveryStore.getState().addPendingSession({
      recoveryId: 'r',
      type: 'recording',
      title: 't',
      filename: 'recording.webm',
      mimeType: 'audio/webm',
      blobSizeBytes: 1,
      createdAt: 1,
    })
    SearchHistoryStore.getState().record('archive', 'cells')
    TranscriptCache.getState().set('s1', 'h', '<p></p>', [], [])
    WaveformCache.getState().setPeaks('s1', [1], 1)
    SpeakerCustomisationStore.getState().setSpeakerName('s1', 'A', 'Ada')
    NavigationHistoryStore.getState().record('/dashboard', 0, 'PUSH')
    DashboardSearchStore.getState().setQuery('cells')
    PoppedPanelStore.getState().markPoppedOut('s1', 'notes')
    ActiveRecordingStore.getState().activate('l', 't', 'recording', 3)

    const order: string[] = []
    resetAllStores((name, reset) => {
      order.push(name)
      reset()
    })

    expect(order).toEqual([
      'navigation history',
      'dashboard search',
      'popped-out panels',
      'active recording',
      'transcript cache',
      'waveform cache',
      'speaker customisations',
      'search history',
      'upload recovery',
      'onboarding',
      'UI preferences',
      'reading voice',
    ])
    expect(UiPreferencesStore.getState()).toMatchObject(uiPreferenceDefaults)
    expect(ReadingVoiceStore.getState().voiceByLanguage).toEqual({})
    expect(OnboardingStore.getState()).toMatchObject({ completed: false, running: false })
    expect(UploadRecoveryStore.getState().pendingSessions).toEqual([])
    expect(SearchHistoryStore.getState().history).toEqual(searchHistoryScopes)
    expect(TranscriptCache.getState().cache).toEqual([])
    expect(WaveformCache.getState().cache).toEqual([])
    expect(SpeakerCustomisationStore.getState().customisations).toEqual({})
    expect(NavigationHistoryStore.getState().currentIndex).toBe(-1)
    expect(DashboardSearchStore.getState().query).toBe('')
    expect(PoppedPanelStore.getState().popped).toEqual([])
    expect(ActiveRecordingStore.getState().isActive).toBe(false)
  })

  it('writes the reset state of the persisted stores back to their keys', () => {
    UiPreferencesStore.getState().setSidebarWidth(500)
    resetAllStores()
    expect(JSON.parse(localStorage.getItem('qv-ui') ?? '{}').state.sidebarWidth).toBe(320)
    expect(JSON.parse(localStorage.getItem('qv-speakers') ?? '{}')).toEqual({
      state: { customisations: {} },
      version: 0,
    })
  })

  it('goes on past a store whose reset fails', () => {
    const later = vi.fn()
    registerReset('test failing', () => {
      throw new Error('broken')
    })
    registerReset('test later', later)
    expect(() => resetAllStores()).not.toThrow()
    expect(later).toHaveBeenCalledOnce()
    expect(registeredStoreNames().slice(-2)).toEqual(['test failing', 'test later'])
  })
})
