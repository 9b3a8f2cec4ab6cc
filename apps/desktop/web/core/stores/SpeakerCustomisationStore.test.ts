import { createSpeakerCustomisationStore } from './SpeakerCustomisationStore'

beforeEach(() => localStorage.clear())

describe('SpeakerCustomisationStore', () => {
  it('a colour set on a speaker without an entry leaves the name empty, so the fallback shows', () => {
    const store = createSpeakerCustomisationStore()
    store.getState().setSpeakerColour('s1', 'A', '#ff0000')
    expect(store.getState().customisations).toEqual({ s1: { A: { name: '', colour: '#ff0000' } } })
    expect(store.getState().getSpeakerName('s1', 'A', 'Speaker 1')).toBe('Speaker 1')
  })

  it('a name set on a speaker without an entry leaves the colour as empty text', () => {
    const store = createSpeakerCustomisationStore()
    store.getState().setSpeakerName('s1', 'A', 'Dr Amundsen')
    expect(store.getState().getSpeakerColour('s1', 'A')).toBe('')
    expect(store.getState().getSpeakerName('s1', 'A', 'Speaker 1')).toBe('Dr Amundsen')
  })

  it('keeps the other value when one changes, and speakers of other sessions apart', () => {
    const store = createSpeakerCustomisationStore()
    store.getState().setSpeakerName('s1', 'A', 'Ada')
    store.getState().setSpeakerColour('s1', 'A', 'blue')
    store.getState().setSpeakerName('s2', 'A', 'Bo')
    expect(store.getState().customisations).toEqual({
      s1: { A: { name: 'Ada', colour: 'blue' } },
      s2: { A: { name: 'Bo', colour: '' } },
    })
  })

  it('answers null for a speaker without an entry', () => {
    const store = createSpeakerCustomisationStore()
    expect(store.getState().getSpeakerColour('s1', 'A')).toBeNull()
    expect(store.getState().getSpeakerColour('s1', 'constructor')).toBeNull()
  })

  it('survives a restart', () => {
    createSpeakerCustomisationStore().getState().setSpeakerName('s1', 'A', 'Ada')
    expect(createSpeakerCustomisationStore().getState().getSpeakerName('s1', 'A', '')).toBe('Ada')
  })
})
