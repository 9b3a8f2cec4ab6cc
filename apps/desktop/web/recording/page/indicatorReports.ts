import { useActiveRecordingStore } from '../../core/stores'
import type { RecordingStateCallback } from '../engine/recordingTypes'
import { resetRecordingHandoff, startRecordingTimer, stopRecordingTimer } from '../handoff/recordingHandoff'

/**
 * The engine's reports drive the window's recording indicator: a live recording is shown
 * under the page's id with a timer that runs while it records; idle clears both.
 */
export function indicatorReports(localSessionId: string): RecordingStateCallback {
  return (state, elapsedSeconds, title) => {
    const store = useActiveRecordingStore.getState()
    if (state === 'idle') {
      resetRecordingHandoff()
      store.deactivate()
      return
    }
    store.activate(localSessionId, title, state, elapsedSeconds)
    if (state === 'recording') startRecordingTimer(() => useActiveRecordingStore.getState().tick())
    else stopRecordingTimer()
  }
}
