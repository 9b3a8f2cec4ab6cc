import { z } from 'zod'
import { ApiError, apiData, apiPath } from '../../core/http'
import { checkedId } from './pathIds'

/** A recording's waveform as the server reads it: peaks from 0 to 1, over its duration in seconds. */
export const UploadWaveform = z.object({
  duration: z.number().nonnegative(),
  peaks: z.array(z.number().min(0).max(1)),
})

export type UploadWaveformAnswer =
  | { state: 'ready'; peaks: Float32Array; duration: number }
  /** The server has not decoded the recording yet, or is too busy to start: ask again later. */
  | { state: 'pending' }
  /** The server has none: the recording could not be decoded, or the upload is no recording it knows. */
  | { state: 'none'; status: number }

/** The upload's waveform peaks, read by the server in its own decode of the recording. */
export async function getUploadWaveform(uploadId: string, signal?: AbortSignal): Promise<UploadWaveformAnswer> {
  const path = apiPath`/self/uploads/${checkedId(uploadId, 'upload')}/waveform`
  try {
    const waveform = await apiData(path, UploadWaveform.nullable(), { signal })
    if (waveform === null) return { state: 'pending' }
    return { state: 'ready', peaks: Float32Array.from(waveform.peaks), duration: waveform.duration }
  } catch (error) {
    if (!(error instanceof ApiError)) throw error
    if (error.status === 429) return { state: 'pending' }
    if (error.status === 404 || error.status === 422) return { state: 'none', status: error.status }
    throw error
  }
}
