// The instructor podium: its calls, its page's store and the widgets other pages show.
export { RecordingDot } from './components/RecordingDot'
export { ActivePodiumSessionBanner, type ActivePodiumSessionBannerProps } from './components/ActivePodiumSessionBanner'
export { getActivePodiumSession, stopPodiumRecording, PodiumActiveSession } from './api/podiumApi'
export { useInstructorStore, InstructorStore } from './store/InstructorStore'
export { InstructorPodiumPage } from './page/InstructorPodiumPage'
