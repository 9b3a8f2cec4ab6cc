import type { TourStep } from '../../account'

export interface TourAdvanceInputs {
  pathname: string
  recordingActive: boolean
  recordingState: string
  folderDialogOpen: boolean
  settingsOpen: boolean
  lastEventName: string | null
}

/** Whether the current step of the main tour has been done, so the tour moves on. */
export function stepIsDone(step: TourStep | undefined, next: TourStep | undefined, inputs: TourAdvanceInputs): boolean {
  const wanted = step?.advanceOn
  switch (wanted) {
    case undefined:
    case 'next-button':
      return false
    case 'route-change':
      return next?.route !== undefined && next.route === inputs.pathname
    case 'recording-started':
      return inputs.recordingState === 'recording'
    case 'recording-discarded':
      return !inputs.recordingActive && inputs.recordingState === 'idle'
    case 'folder-dialog-opened':
      return inputs.folderDialogOpen || inputs.lastEventName === wanted
    case 'folder-dialog-closed':
      return !inputs.folderDialogOpen
    case 'settings-opened':
      return inputs.settingsOpen
    case 'settings-closed':
      return !inputs.settingsOpen
    default:
      return inputs.lastEventName === wanted
  }
}

/** Offered once: never to a note-taker, never during a recording, never twice. */
export function mayOfferTour(inputs: {
  pathname: string
  running: boolean
  completed: boolean
  noteTaker: boolean
  recording: boolean
}): boolean {
  return (
    inputs.pathname === '/dashboard' && !inputs.running && !inputs.completed && !inputs.noteTaker && !inputs.recording
  )
}

export const tourOfferedKey = 'qv-onboarding-offered'

/** Storage that cannot be read counts as offered already. */
export function tourAlreadyOffered(storage: Pick<Storage, 'getItem'> | undefined): boolean {
  try {
    return storage === undefined || storage.getItem(tourOfferedKey) === '1'
  } catch {
    return true
  }
}
