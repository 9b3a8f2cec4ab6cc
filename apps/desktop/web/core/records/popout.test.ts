import { describe, expect, it } from 'vitest'
import { PanelId, panelTitleKeys, popoutEventPayloads, popoutEvents, PopoutHelloPayload } from './popout'
import { sampleBookmark } from './testRecords'

describe('pop-out records', () => {
  it('lists the panels in order, each with its title key', () => {
    expect(PanelId.options).toEqual(['transcript', 'notes', 'proNotes', 'assistant', 'document', 'bookmarks', 'video'])
    expect(Object.keys(panelTitleKeys)).toEqual(PanelId.options)
    expect(PanelId.safeParse('waveform').success).toBe(false)
  })

  it('names every bus event "qv:" and kebab case, with a payload record each', () => {
    for (const event of Object.values(popoutEvents)) expect(event).toMatch(/^qv:[a-z]+(-[a-z]+)*$/)
    expect(Object.keys(popoutEventPayloads)).toEqual(Object.keys(popoutEvents))
  })

  it('passes any object as a hello and keeps none of its fields', () => {
    expect(PopoutHelloPayload.parse({ sessionId: 's', anything: 1 })).toEqual({})
    expect(PopoutHelloPayload.safeParse('hello').success).toBe(false)
  })

  it.each([
    ['playbackState', { sessionId: 's', currentTimeMs: 10, isPlaying: true, durationMs: null }, true],
    ['playbackState', { sessionId: 's', currentTimeMs: 10, isPlaying: true }, false],
    ['seekRequest', { sessionId: 's', timeMs: 5 }, true],
    ['seekRequest', { timeMs: 5 }, false],
    ['addBookmark', { sessionId: 's', sourceLabel: 'panel-s-notes' }, true],
    ['notesInsert', { sessionId: 's', html: '<p>x</p>', insertId: 'i1' }, true],
    ['notesInsert', { sessionId: 's', html: '<p>x</p>' }, false],
    ['notesInsertAck', { sessionId: 's', insertId: 'i1', sourceLabel: 'panel-s-notes' }, true],
    ['addToNotesRequest', { sessionId: 's', text: 'Cells divide' }, true],
    ['addToNotesRequest', { sessionId: 's', text: 3 }, false],
    ['lifecycle', { sessionId: 's', panelId: 'notes', windowLabel: 'panel-s-notes', state: 'ready' }, true],
    ['lifecycle', { sessionId: 's', panelId: 'waveform', windowLabel: 'panel-s-x', state: 'ready' }, false],
    ['lifecycle', { sessionId: 's', panelId: 'notes', windowLabel: 'panel-s-notes', state: 'gone' }, false],
    ['bookmarks', { sessionId: 's', bookmarks: [sampleBookmark] }, true],
    ['bookmarks', { sessionId: 's', bookmarks: [{ ...sampleBookmark, colour: 'pink' }] }, false],
    ['bookmarkRemove', { sessionId: 's', bookmarkId: 'b' }, true],
    ['bookmarkColour', { sessionId: 's', bookmarkId: 'b', colour: 'purple' }, true],
    ['bookmarkColour', { sessionId: 's', bookmarkId: 'b', colour: 'teal' }, false],
    ['bookmarkColour', { bookmarkId: 'b', colour: 'red' }, false],
    [
      'transcriptConfig',
      { sessionId: 's', names: { a: 'Ada' }, colours: {}, showSpeakers: true, showTimestamps: false },
      true,
    ],
    [
      'transcriptConfig',
      { sessionId: 's', names: { a: 1 }, colours: {}, showSpeakers: true, showTimestamps: false },
      false,
    ],
  ] as const)('a %s message %j → %s', (key, payload, passes) => {
    expect(popoutEventPayloads[key].safeParse(payload).success).toBe(passes)
  })

  it('keeps the sender label the transport filled in', () => {
    const message = { sessionId: 's', timeMs: 5, sourceLabel: 'panel-s-transcript', extra: true }
    expect(popoutEventPayloads.seekRequest.parse(message)).toEqual({
      sessionId: 's',
      timeMs: 5,
      sourceLabel: 'panel-s-transcript',
    })
  })
})
