// Where the WebCodecs recorder takes its pictures from when there is no video track it can
// read (WebKitGTK has no MediaStreamTrackProcessor): the host's screen source, for one.

export interface VideoFrameFeed {
  readonly width: number
  readonly height: number
  readonly frameRate: number
  /**
   * Starts handing out frames, each stamped with `timestampUs()` as it is made; a frame
   * handed out is the receiver's to close.
   */
  start(onFrame: (frame: VideoFrame) => void, timestampUs: () => number): void
  /** No frame is handed out after this. */
  stop(): void
}

export interface VideoTrackStats {
  /** Frames the encoder has turned into packets. */
  encoded: number
  /** Frames left out because the encoder was behind. */
  dropped: number
}
