import { z } from 'zod'
import { apiJson, apiPath } from '../../core/http'
import { checkedId } from './pathIds'

/** One timed word of a transcript, as the server sends it. */
export const TranscriptWord = z.looseObject({
  text: z.string(),
  start: z.number(),
  end: z.number(),
  speaker_id: z.union([z.number(), z.string()]).optional(),
})
export type TranscriptWord = z.infer<typeof TranscriptWord>

/** One voice of an upload; "default" is the recording's own voice. */
export interface UploadVoice {
  voiceId: string
  /** "ready" is usable, "processing" is being made; anything else is not made. */
  status: string
  name?: string
  description?: string
  accents?: unknown
}

export interface VoiceAlignment {
  /** The voice record's id, for its audio. */
  id: string
  alignmentJson: TranscriptWord[]
}

// These answers are read by field name, without a check.
async function dataOf<T>(path: string, options?: Parameters<typeof apiJson>[1]): Promise<T | undefined> {
  return (await apiJson<{ data?: T }>(path, options))?.data
}

/** A presigned URL of the upload's stored file; empty when the answer has none. */
export async function getUploadPresignedUrl(uploadId: string): Promise<string> {
  return (await dataOf<string>(apiPath`/self/uploads/${checkedId(uploadId, 'upload')}/get-presigned-url`)) ?? ''
}

export async function listUploadVoices(uploadId: string): Promise<UploadVoice[]> {
  const data = await dataOf<{ voices?: UploadVoice[] }>(
    apiPath`/self/uploads/${checkedId(uploadId, 'upload')}/voices/list`,
  )
  return data?.voices ?? []
}

/** The voice's words timed to its audio; null while it is not available yet. */
export async function getUploadVoice(uploadId: string, voiceId: string): Promise<VoiceAlignment | null> {
  const path = apiPath`/self/uploads/${checkedId(uploadId, 'upload')}/voices/${checkedId(voiceId, 'voice')}`
  return (await dataOf<VoiceAlignment | null>(path)) ?? null
}

export async function getVoiceAudioUrl(voiceRecordId: string): Promise<string> {
  return (
    (await dataOf<string>(apiPath`/self/voices/${checkedId(voiceRecordId, 'voice record')}/get-presigned-url`)) ?? ''
  )
}

/** A short preview clip; callers pick the sample from 0 to 17. */
export async function getVoiceSample(voiceId: string, sample: number): Promise<string> {
  if (!Number.isInteger(sample) || sample < 0) throw new Error(`Invalid voice sample: ${sample}`)
  return (await dataOf<string>(apiPath`/self/voices/${checkedId(voiceId, 'voice')}/sample/${sample}`)) ?? ''
}

/** An MP3 clip of the text, as Base64. */
export async function synthesizeSpeech(text: string, voiceId: string): Promise<{ audioBase64: string }> {
  const data = await dataOf<{ audioBase64?: string }>('/self/voices/tts', { method: 'POST', body: { text, voiceId } })
  return { audioBase64: data?.audioBase64 ?? '' }
}
