/** A float sample as signed 16-bit: clamped to [-1, 1], scaled by 32,768 below zero and 32,767 above, truncated. */
export function floatToPcm16(sample: number): number {
  if (Number.isNaN(sample)) return 0
  const clamped = Math.max(-1, Math.min(1, sample))
  // `|| 0` turns the -0 of a tiny negative sample into 0.
  return Math.trunc(clamped < 0 ? clamped * 32768 : clamped * 32767) || 0
}

/** The samples as little-endian signed 16-bit bytes, in standard Base64 with padding. */
export function pcm16Base64(samples: Float32Array): string {
  const bytes = new Uint8Array(samples.length * 2)
  const view = new DataView(bytes.buffer)
  for (let index = 0; index < samples.length; index += 1)
    view.setInt16(index * 2, floatToPcm16(samples[index] ?? 0), true)
  let binary = ''
  // In slices: one call per byte would be slow, one call for all could overflow the argument list.
  for (let offset = 0; offset < bytes.length; offset += 0x2000)
    binary += String.fromCharCode(...bytes.subarray(offset, offset + 0x2000))
  return btoa(binary)
}

/** One outgoing frame: keys in the service's order. */
export function audioChunkMessage(samples: Float32Array, sampleRate: number): string {
  return JSON.stringify({
    message_type: 'input_audio_chunk',
    audio_base_64: pcm16Base64(samples),
    sample_rate: sampleRate,
  })
}
