import { describe, expect, it } from 'vitest'
import { tourSteps, type TourStep } from '../../account'
import { mayOfferTour, stepIsDone, tourAlreadyOffered, type TourAdvanceInputs } from './tourRules'

const step = (id: string) => tourSteps.find((entry) => entry.id === id) as TourStep
const after = (id: string) => tourSteps[tourSteps.findIndex((entry) => entry.id === id) + 1]
const idle: TourAdvanceInputs = {
  pathname: '/dashboard',
  recordingActive: false,
  recordingState: 'idle',
  folderDialogOpen: false,
  settingsOpen: false,
  lastEventName: null,
}

describe('advancing the main tour', () => {
  it.each<[string, Partial<TourAdvanceInputs>, boolean]>([
    ['welcome', {}, false],
    ['record-button', { pathname: '/dashboard' }, false],
    ['record-button', { pathname: '/upload' }, false],
    ['record-button', { pathname: '/record' }, true],
    ['upload-back-home', { pathname: '/upload' }, false],
    ['upload-back-home', { pathname: '/dashboard' }, true],
    ['recording-start', { recordingActive: true, recordingState: 'paused' }, false],
    ['recording-start', { recordingActive: true, recordingState: 'recording' }, true],
    ['recording-discard', { lastEventName: 'folder-dialog-opened' }, false],
    ['recording-discard', { lastEventName: 'recording-discard-confirm-opened' }, true],
    ['recording-discard-confirm', { recordingActive: true, recordingState: 'idle' }, false],
    ['recording-discard-confirm', { recordingActive: false, recordingState: 'idle' }, true],
    ['new-folder-button', {}, false],
    ['new-folder-button', { folderDialogOpen: true }, true],
    ['new-folder-button', { lastEventName: 'folder-dialog-opened' }, true],
    ['folder-dialog', { folderDialogOpen: false }, false],
    ['settings-open', { settingsOpen: false }, false],
    ['settings-open', { settingsOpen: true }, true],
    ['settings-close', { settingsOpen: true }, false],
    ['settings-close', { settingsOpen: false }, true],
  ])('%s with %j: done %s', (id, inputs, done) => {
    expect(stepIsDone(step(id), after(id), { ...idle, ...inputs })).toBe(done)
  })

  it('a route-change step whose next step has no route never advances by itself', () => {
    const routeless = { ...step('record-button') }
    expect(
      stepIsDone(routeless, { ...step('recording-controls'), route: undefined }, { ...idle, pathname: '/record' }),
    ).toBe(false)
  })
})

describe('offering the tour', () => {
  const base = { pathname: '/dashboard', running: false, completed: false, noteTaker: false, recording: false }
  it.each<[Partial<typeof base>, boolean]>([
    [{}, true],
    [{ pathname: '/archive' }, false],
    [{ running: true }, false],
    [{ completed: true }, false],
    [{ noteTaker: true }, false],
    [{ recording: true }, false],
  ])('%j: offered %s', (inputs, offered) => {
    expect(mayOfferTour({ ...base, ...inputs })).toBe(offered)
  })

  it.each<[string, Pick<Storage, 'getItem'> | undefined, boolean]>([
    ['nothing stored', { getItem: () => null }, false],
    ['offered before', { getItem: () => '1' }, true],
    [
      'storage that throws',
      {
        getItem: () => {
          throw new Error('denied')
        },
      },
      true,
    ],
    ['no storage', undefined, true],
  ])('%s: already offered %s', (_, storage, offered) => {
    expect(tourAlreadyOffered(storage)).toBe(offered)
  })
})
