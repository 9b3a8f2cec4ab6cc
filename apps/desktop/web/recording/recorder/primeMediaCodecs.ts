// WebKitGTK's web process dies when a VideoEncoder is the page's first use of media
// (GStreamer's core elements are not registered yet); asking the audio encoder first sets
// GStreamer up. Every recorder of ours awaits this before it makes any encoder.

export const opusEncoderConfig: AudioEncoderConfig = {
  codec: 'opus',
  sampleRate: 48000,
  numberOfChannels: 1,
  bitrate: 64000,
}

let primed: Promise<boolean> | null = null

/** Whether this window's WebCodecs encode Opus; asked once per window. */
export function primeMediaCodecs(): Promise<boolean> {
  primed ??=
    typeof AudioEncoder === 'undefined'
      ? Promise.resolve(false)
      : AudioEncoder.isConfigSupported(opusEncoderConfig).then(
          (support) => support.supported === true,
          () => false,
        )
  return primed
}
