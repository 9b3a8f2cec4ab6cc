import { deinterleave, type SystemAudioQueue } from './systemAudioQueue'

export interface SystemAudioResampler {
  /** Fills every output channel (one block at the context's rate) from the queue. */
  fill(outputs: Float32Array[]): void
}

/**
 * Plays the queue's interleaved audio at `fromRate` into channels at `toRate`, by straight-line
 * interpolation between neighbouring frames: the host's output may run at 44.1 kHz while the
 * mix runs at the recorder's 48 kHz. The read position carries over from block to block, so a
 * steady tone stays steady across block edges. At equal rates the frames pass as they are.
 */
export function createSystemAudioResampler(
  queue: SystemAudioQueue,
  channels: number,
  fromRate: number,
  toRate: number,
): SystemAudioResampler {
  const step = fromRate / toRate
  // Source frames not yet passed: `window` holds `held` frames; `position` is where the next output frame reads.
  let window = new Float32Array(0)
  let held = 0
  let position = 0
  const blocks = new Map<number, Float32Array>()
  const pull = (frames: number) => {
    let block = blocks.get(frames)
    if (!block) blocks.set(frames, (block = new Float32Array(frames * channels)))
    queue.take(block)
    const grown = new Float32Array((held + frames) * channels)
    grown.set(window.subarray(0, held * channels))
    grown.set(block, held * channels)
    window = grown
    held += frames
  }
  return {
    fill(outputs) {
      const length = outputs[0]?.length ?? 0
      if (step === 1) {
        let block = blocks.get(length)
        if (!block) blocks.set(length, (block = new Float32Array(length * channels)))
        queue.take(block)
        deinterleave(block, outputs)
        return
      }
      // The last output frame reads frames floor(p) and floor(p) + 1.
      const needed = Math.floor(position + (length - 1) * step) + 2
      if (needed > held) pull(needed - held)
      for (let t = 0; t < length; t += 1) {
        const at = position + t * step
        const before = Math.floor(at)
        const share = at - before
        for (let c = 0; c < outputs.length; c += 1) {
          if (c >= channels) {
            outputs[c]![t] = 0
            continue
          }
          const a = window[before * channels + c]!
          const b = window[(before + 1) * channels + c]!
          outputs[c]![t] = a + (b - a) * share
        }
      }
      const next = position + length * step
      const passed = Math.min(held, Math.floor(next))
      window = window.slice(passed * channels, held * channels)
      held -= passed
      position = next - passed
    },
  }
}
