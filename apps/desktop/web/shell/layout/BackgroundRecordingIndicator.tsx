import { useActiveRecordingStore } from '../../core/stores'
import { startRecordingTimer, stopRecordingTimer } from '../../recording'
import { RecordingIndicator } from '../feedback/RecordingIndicator'
import { toggleBackgroundRecording } from '../feedback/toggleBackgroundRecording'

// Reads the ticking store itself, so that the frame around the page does not redraw every second.
export function BackgroundRecordingIndicator({ onNavigateToRecording }: { onNavigateToRecording: () => void }) {
  const state = useActiveRecordingStore((store) => store.state)
  const elapsedSeconds = useActiveRecordingStore((store) => store.elapsedSeconds)
  const title = useActiveRecordingStore((store) => store.title)

  const togglePause = () => {
    const next = toggleBackgroundRecording()
    const store = useActiveRecordingStore.getState()
    store.updateState(next)
    if (next === 'paused') stopRecordingTimer()
    else startRecordingTimer(() => useActiveRecordingStore.getState().tick())
  }

  return (
    <RecordingIndicator
      recordingState={state}
      elapsedSeconds={elapsedSeconds}
      title={title}
      onNavigateToRecording={onNavigateToRecording}
      onTogglePause={togglePause}
    />
  )
}
