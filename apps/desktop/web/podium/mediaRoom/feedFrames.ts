// What the local server's preview feed sends: text frames in JSON, and binary frames of one
// kind byte, the capture time (unsigned 64-bit little-endian microseconds) and the payload.
import { z } from 'zod'

export const FeedReady = z.object({
  type: z.literal('ready'),
  roomName: z.string(),
  video: z.object({
    codec: z.literal('image/jpeg'),
    width: z.number().int().positive(),
    height: z.number().int().positive(),
    framesPerSecond: z.number().positive(),
  }),
  audio: z.object({
    format: z.literal('pcm-s16le'),
    sampleRate: z.number().int().positive(),
    channels: z.literal(1),
  }),
})
export type FeedReady = z.infer<typeof FeedReady>

const FeedTextFrame = z.discriminatedUnion('type', [
  FeedReady,
  z.object({ type: z.literal('token'), viewerToken: z.string() }),
])
export type FeedTextFrame = z.infer<typeof FeedTextFrame>

/** A text frame understood, or null. */
export function readFeedText(text: string): FeedTextFrame | null {
  try {
    const parsed = FeedTextFrame.safeParse(JSON.parse(text))
    return parsed.success ? parsed.data : null
  } catch {
    return null
  }
}

export type FeedPacket = { kind: 'picture'; jpeg: Uint8Array<ArrayBuffer> } | { kind: 'sound'; samples: Float32Array }

const headerBytes = 9

/** A binary frame as a camera picture or microphone samples; null for a kind not known. */
export function readFeedPacket(buffer: ArrayBuffer): FeedPacket | null {
  if (buffer.byteLength < headerBytes) return null
  const kind = new Uint8Array(buffer, 0, 1)[0]
  if (kind === 1) return { kind: 'picture', jpeg: new Uint8Array(buffer, headerBytes) }
  if (kind !== 2) return null
  const view = new DataView(buffer, headerBytes)
  const samples = new Float32Array(view.byteLength >> 1)
  for (let index = 0; index < samples.length; index += 1) samples[index] = view.getInt16(index * 2, true) / 32768
  return { kind: 'sound', samples }
}
