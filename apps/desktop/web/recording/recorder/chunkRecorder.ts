import type { VideoFrameFeed, VideoTrackStats } from './videoFrameFeed'

// One shape for every recorder the recording screens use: MediaRecorder where it makes
// WebM/Opus, our own WebCodecs recorder where it does not. Both hand out WebM chunks about
// once a second whose concatenation is one valid file.

export type ChunkRecorderState = 'inactive' | 'recording' | 'paused'

/**
 * Receives each chunk in order. The next chunk waits until this call's promise settles;
 * a rejection stops the recording, so no later chunk can land after a missing one.
 */
export type ChunkHandler = (chunk: Blob, index: number) => Promise<void> | void

export interface ChunkRecorder {
  readonly state: ChunkRecorderState
  /** The type of the chunks and of the whole recording, e.g. "audio/webm;codecs=opus". */
  readonly mimeType: string
  /** Why the recorder stopped on its own (a chunk handler or the encoder failed), else null. */
  readonly failure: Error | null
  pause(): void
  resume(): void
  /** Ends the recording; resolves once the last chunk has been handed out and its handler settled. */
  stop(): Promise<void>
  /** Time spent recording, by the clock: paused time is left out, the running part second counts. */
  recordedMs(): number
  /** Called after every change of `state`; returns the unsubscribe. */
  onStateChange(listener: (state: ChunkRecorderState) => void): () => void
  /** Frames encoded and dropped, for a recorder that encodes video itself. */
  videoStats?(): VideoTrackStats
}

export interface ChunkRecorderOptions {
  /** What to record: its audio tracks (none for a silent recording) and, for MediaRecorder, its video track. */
  stream: MediaStream
  /**
   * For our own recorder: the audio as a node, read in its own context instead of the
   * stream's audio tracks (a stream made by one audio context is silent in another in WebKitGTK).
   */
  audioSource?: AudioNode
  /** Pictures for our own recorder, which cannot read a video track. */
  video?: VideoFrameFeed
  onChunk: ChunkHandler
  /** Length of a chunk in recorded time. */
  timesliceMs?: number
}

export const defaultTimesliceMs = 1000
