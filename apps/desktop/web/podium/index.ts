export { RecordingDot } from './components/RecordingDot'
