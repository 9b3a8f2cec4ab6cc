import { getRecordingHandoff } from '../../recording'

/**
 * Pauses a running background recording or resumes a paused one; the state it reports
 * goes to the store. A recorder in any other state is left alone, since resuming an
 * inactive recorder throws.
 */
export function toggleBackgroundRecording(): 'paused' | 'recording' {
  const recorder = getRecordingHandoff().mediaRecorder
  if (recorder?.state === 'recording') {
    recorder.pause()
    return 'paused'
  }
  if (recorder?.state === 'paused') {
    recorder.resume()
    return 'recording'
  }
  return 'paused'
}
