// The voices calls of the sessions subsystem, as the shell uses them (stand-ins until it lands).
export {
  getVoiceSampleStandIn as getVoiceSample,
  listUploadVoicesStandIn as listUploadVoices,
  type UploadVoice,
} from './standIns/readingVoicesStandIn'
