// The voices calls of the sessions subsystem, as the shell uses them.
export { getVoiceSample, listUploadVoices, type UploadVoice } from '../../sessions/api/voicesApi'
