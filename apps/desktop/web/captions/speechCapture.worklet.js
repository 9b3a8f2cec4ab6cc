// Runs on the audio thread: brings the input's first channel to the speech rate and posts
// it to the page in frames of a fixed size. At the speech rate it only copies; above it each
// output sample is the mean of the input samples it stands for (enough of a low-pass for
// speech); below it the last value is held.
class SpeechCapture extends AudioWorkletProcessor {
  constructor(options) {
    super()
    const { targetRate, frameSamples } = options.processorOptions
    // `sampleRate` is the context's rate, a global of the worklet scope.
    this.step = sampleRate / targetRate
    this.frame = new Float32Array(frameSamples)
    this.filled = 0
    this.sum = 0
    this.count = 0
    this.phase = 0
    this.ended = false
    this.port.onmessage = (event) => {
      if (event.data === 'stop') this.ended = true
    }
  }

  push(value) {
    this.frame[this.filled] = value
    this.filled += 1
    if (this.filled === this.frame.length) {
      const samples = this.frame
      this.frame = new Float32Array(samples.length)
      this.filled = 0
      this.port.postMessage(samples, [samples.buffer])
    }
  }

  process(inputs) {
    if (this.ended) return false
    const channel = inputs[0] && inputs[0][0]
    if (!channel) return true
    for (let index = 0; index < channel.length; index += 1) {
      if (this.step === 1) {
        this.push(channel[index])
        continue
      }
      this.sum += channel[index]
      this.count += 1
      this.phase += 1
      while (this.phase >= this.step) {
        this.push(this.sum / this.count)
        this.phase -= this.step
        if (this.phase >= this.step) continue
        this.sum = 0
        this.count = 0
      }
    }
    return true
  }
}

registerProcessor('talvane-speech-capture', SpeechCapture)
