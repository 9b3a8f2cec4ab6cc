// The instructor podium: its calls and the widgets other pages show.
export { RecordingDot } from './components/RecordingDot'
export { ActivePodiumSessionBanner, type ActivePodiumSessionBannerProps } from './components/ActivePodiumSessionBanner'
export { getActivePodiumSession, stopPodiumRecording, PodiumActiveSession } from './api/podiumApi'
