import { z } from 'zod'
import type { ScribeEvent } from './scribeTypes'

// A field of the wrong JSON type counts as missing and takes its default.
const text = z.string().catch('')
const number = z.number().catch(0)

const word = z
  .object({
    text,
    start: number,
    end: number,
    type: z.string().catch('word'),
    speaker_id: z.string().nullable().catch(null),
  })
  .catch({ text: '', start: 0, end: 0, type: 'word', speaker_id: null })

const message = z.object({
  message_type: z.string().catch(''),
  session_id: text,
  text,
  words: z.array(word).catch([]),
  language_code: z.string().nullable().catch(null),
  error: z.string().optional().catch(undefined),
})

const errorTypes = new Set(['error', 'auth_error', 'quota_exceeded', 'rate_limited', 'session_time_limit_exceeded'])

/**
 * The event one frame from the service gives, or null for a frame the client ignores.
 * Throws when the frame is not a JSON object.
 */
export function scribeEventFromFrame(frame: string): ScribeEvent | null {
  const parsed: unknown = JSON.parse(frame)
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed))
    throw new Error('The frame is not a JSON object')
  const fields = message.parse(parsed)
  const type = fields.message_type
  if (type === 'session_started') return { type: 'session_started', sessionId: fields.session_id }
  if (type === 'partial_transcript') return { type: 'partial', text: fields.text }
  if (type === 'committed_transcript_with_timestamps')
    return {
      type: 'committed',
      text: fields.text,
      words: fields.words.map((item) => ({
        text: item.text,
        start: item.start,
        end: item.end,
        type: item.type,
        speakerId: item.speaker_id,
      })),
      languageCode: fields.language_code,
    }
  if (errorTypes.has(type)) return { type: 'error', message: fields.error ?? type }
  return null
}
