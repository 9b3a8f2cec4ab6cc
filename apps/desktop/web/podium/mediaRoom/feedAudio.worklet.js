// Runs on the audio thread: plays the podium's microphone, which arrives from the page as
// float samples at the feed's rate, on the context's rate (linear interpolation). It waits
// for a fifth of a second of sound before it plays, goes quiet and waits again when the feed
// runs dry, and drops the oldest sound when more than a second is queued, so the preview
// never drifts behind the room.
class FeedAudio extends AudioWorkletProcessor {
  constructor(options) {
    super()
    const { feedRate } = options.processorOptions
    // `sampleRate` is the context's rate, a global of the worklet scope.
    this.step = feedRate / sampleRate
    this.prefill = Math.round(feedRate * 0.2)
    this.limit = feedRate
    this.ring = new Float32Array(feedRate * 2)
    this.start = 0
    this.queued = 0
    this.position = 0
    this.playing = false
    this.ended = false
    this.port.onmessage = (event) => {
      if (event.data === 'stop') this.ended = true
      else if (event.data instanceof Float32Array) this.enqueue(event.data)
    }
  }

  at(offset) {
    return this.ring[(this.start + offset) % this.ring.length]
  }

  drop(count) {
    this.start = (this.start + count) % this.ring.length
    this.queued -= count
  }

  enqueue(samples) {
    for (let index = 0; index < samples.length; index += 1) {
      if (this.queued === this.ring.length) this.drop(1)
      this.ring[(this.start + this.queued) % this.ring.length] = samples[index]
      this.queued += 1
    }
    if (this.queued > this.limit) {
      this.drop(this.queued - this.prefill)
      this.position = 0
    }
    if (!this.playing && this.queued >= this.prefill) this.playing = true
  }

  process(_inputs, outputs) {
    if (this.ended) return false
    const channel = outputs[0] && outputs[0][0]
    if (!channel) return true
    for (let index = 0; index < channel.length; index += 1) {
      // Two samples are needed to interpolate between them.
      if (!this.playing || this.queued < 2) {
        this.playing = false
        channel[index] = 0
        continue
      }
      // The position stays within the first two queued samples.
      const first = this.at(0)
      channel[index] = first + (this.at(1) - first) * this.position
      this.position += this.step
      const used = Math.floor(this.position)
      if (used > 0) {
        this.drop(Math.min(used, this.queued))
        this.position -= used
      }
    }
    return true
  }
}

registerProcessor('talvane-feed-audio', FeedAudio)
