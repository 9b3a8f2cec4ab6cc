// STAND-INS for the voices calls of the sessions subsystem, until it lands.

export interface UploadVoice {
  voiceId: string
  status: string
  name: string
  description: string
  accents: unknown
}

export function listUploadVoicesStandIn(_uploadId: string): Promise<UploadVoice[]> {
  return Promise.reject(new Error('Reading voices are not built yet'))
}

export function getVoiceSampleStandIn(_voiceId: string, _sample: number): Promise<string> {
  return Promise.reject(new Error('Reading voices are not built yet'))
}
