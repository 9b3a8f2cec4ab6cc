// The system's audio between the host's events and the audio callback: samples of all
// channels interleaved frame by frame, in arrival order.

/** The most the queue holds: beyond it the oldest samples go, so the delay never grows past it. */
export const jitterBufferMs = 200

export interface SystemAudioQueue {
  push(samples: Float32Array): void
  /** Samples held now. */
  size(): number
  /**
   * Fills `block` (frames × channels, interleaved) from the front of the queue when it holds
   * that many; else leaves the queue as it is, fills the block with silence and returns false.
   */
  take(block: Float32Array): boolean
  clear(): void
}

/** `blockFrames`: what one take asks for; the queue always has room for one whole block. */
export function createSystemAudioQueue(sampleRate: number, channels: number, blockFrames: number): SystemAudioQueue {
  const capacity = Math.max(Math.ceil((sampleRate * jitterBufferMs) / 1000), blockFrames) * channels
  let parts: Float32Array[] = []
  let held = 0
  const dropOldest = (count: number) => {
    while (count > 0 && parts.length > 0) {
      const head = parts[0]!
      if (head.length <= count) {
        parts.shift()
        held -= head.length
        count -= head.length
      } else {
        // Whole frames only, so the channels stay in step.
        parts[0] = head.subarray(count)
        held -= count
        count = 0
      }
    }
  }
  return {
    push(samples) {
      if (samples.length === 0) return
      parts.push(samples)
      held += samples.length
      if (held > capacity) {
        const excess = held - capacity
        dropOldest(Math.ceil(excess / channels) * channels)
      }
    },
    size: () => held,
    take(block) {
      if (held < block.length) {
        block.fill(0)
        return false
      }
      let filled = 0
      while (filled < block.length) {
        const head = parts[0]!
        const count = Math.min(head.length, block.length - filled)
        block.set(head.subarray(0, count), filled)
        filled += count
        if (count === head.length) parts.shift()
        else parts[0] = head.subarray(count)
      }
      held -= block.length
      return true
    },
    clear() {
      parts = []
      held = 0
    },
  }
}

/** Output channel c, frame t from block element t × channels + c. */
export function deinterleave(block: Float32Array, outputs: Float32Array[]): void {
  const channels = outputs.length
  for (let c = 0; c < channels; c += 1) {
    const out = outputs[c]!
    for (let t = 0; t < out.length; t += 1) out[t] = block[t * channels + c] ?? 0
  }
}
