// Runs on the audio thread: copies the input's first channel into batches and posts each
// full batch to the page. Quiet while paused; a pause or stop posts the part batch first,
// so no recorded sample is lost at either. Asked to, it leaves out the blocks of exact
// silence an input gives before its first sample (a capture not yet started), and from that
// sample on keeps everything.
class PcmCapture extends AudioWorkletProcessor {
  constructor(options) {
    super()
    this.batch = new Float32Array(options.processorOptions.batchFrames)
    this.filled = 0
    this.active = true
    this.ended = false
    this.waitingForSound = Boolean(options.processorOptions.fromFirstSound)
    this.port.onmessage = (event) => {
      const command = event.data
      if (command === 'pause') {
        this.flush()
        this.active = false
      } else if (command === 'resume') {
        this.active = !this.ended
      } else if (command === 'stop') {
        this.flush()
        this.active = false
        this.ended = true
        this.port.postMessage({ type: 'stopped' })
      }
    }
  }

  flush() {
    if (this.filled === 0) return
    const samples = this.batch.slice(0, this.filled)
    this.filled = 0
    this.port.postMessage({ type: 'pcm', samples }, [samples.buffer])
  }

  process(inputs) {
    if (this.ended) return false
    const channel = inputs[0] && inputs[0][0]
    if (!this.active || !channel) return true
    if (this.waitingForSound) {
      if (channel.every((sample) => sample === 0)) return true
      this.waitingForSound = false
    }
    let offset = 0
    while (offset < channel.length) {
      const count = Math.min(channel.length - offset, this.batch.length - this.filled)
      this.batch.set(channel.subarray(offset, offset + count), this.filled)
      this.filled += count
      offset += count
      if (this.filled === this.batch.length) this.flush()
    }
    return true
  }
}

registerProcessor('talvane-pcm-capture', PcmCapture)
