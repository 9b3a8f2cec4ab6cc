// The session viewer: the session page, its data, the panels on the mosaic and the frame.
export { SessionPage } from './page/SessionPage'
export { useSessionData, type SessionData } from './page/useSessionData'
export { SessionViewer } from './frame/SessionViewer'
export type { SessionFeatures, SessionViewerProps, SessionViewerSession } from './frame/viewerProps'
export { PlaybackTimeContext, usePlaybackTime } from './playback/PlaybackTimeContext'
export { panelSurfaces } from './panels/panelCatalogue'
export { useSessionLayout } from './layout/useSessionLayout'
export { PopoutPanelPage, closeAllPopoutWindows, getCurrentWindowLabel } from './popout'
// The player and waveform other pages play a session's recording with (the caption review).
export { useMediaPlayback, usePlayerCurrentTime, WaveformScrubber } from './playback'
