import { defaultScribeSampleRate, type ScribeConfig } from './scribeTypes'

export const scribeRealtimePath = '/v1/speech-to-text/realtime'

/** The connection's address: the token only in the query, the keys in the service's order. */
export function buildScribeUrl(serviceBaseUrl: string, config: ScribeConfig): string {
  const query = new URLSearchParams()
  query.append('token', config.token)
  query.append('include_timestamps', 'true')
  query.append('audio_format', `pcm_${Math.trunc(config.sampleRate ?? defaultScribeSampleRate)}`)
  query.append('commit_strategy', config.commitStrategy ?? 'vad')
  if (config.languageCode) query.append('language_code', config.languageCode)
  if (config.vadSilenceThresholdSeconds !== undefined)
    query.append('vad_silence_threshold_secs', String(config.vadSilenceThresholdSeconds))
  return `${serviceBaseUrl.replace(/\/+$/, '')}${scribeRealtimePath}?${query.toString()}`
}
