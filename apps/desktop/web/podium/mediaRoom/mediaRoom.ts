// The media room the podium preview joins: the whole client surface the preview uses (a room
// with its three events, and remote tracks of kind video and audio). Ours watches the local
// server's preview feed over one WebSocket: its JPEG pictures are drawn on a canvas whose
// captured stream is the video track, and its PCM sound is played by an AudioWorklet into a
// media-stream destination whose stream is the audio track. It only watches; it publishes
// nothing. Another service's client can stand in here with the same surface.
import { addWorkletModule } from '../../core/audio'
import { asError } from '../../core/errors'
import { createLogger } from '../../core/logger'
import { readFeedPacket, readFeedText, type FeedReady } from './feedFrames'
import workletSource from './feedAudio.worklet.js?raw'

const log = createLogger('MediaRoom')

export const RoomEvent = {
  TrackSubscribed: 'trackSubscribed',
  TrackUnsubscribed: 'trackUnsubscribed',
  Disconnected: 'disconnected',
} as const
export type RoomEvent = (typeof RoomEvent)[keyof typeof RoomEvent]

export const Track = { Kind: { Video: 'video', Audio: 'audio' } } as const
export type TrackKind = (typeof Track.Kind)[keyof typeof Track.Kind]

export type DisconnectReason = 'client' | 'server' | 'failed'

interface RoomEventListeners {
  trackSubscribed: (track: RemoteTrack) => void
  trackUnsubscribed: (track: RemoteTrack) => void
  disconnected: (reason: DisconnectReason) => void
}

export interface RoomOptions {
  /** Accepted for the service's sake; the feed sends one picture size whatever is shown. */
  adaptiveStream?: boolean
}

/** One of the podium's tracks, shown by the media elements it is attached to. */
export class RemoteTrack {
  private readonly elements = new Set<HTMLMediaElement>()

  constructor(
    readonly kind: TrackKind,
    readonly mediaStreamTrack: MediaStreamTrack,
  ) {}

  /** Plays the track in the element given, or in a new one of its kind; the element. */
  attach(element?: HTMLMediaElement): HTMLMediaElement {
    const target = element ?? document.createElement(this.kind === Track.Kind.Video ? 'video' : 'audio')
    target.autoplay = true
    if (target instanceof HTMLVideoElement) {
      target.playsInline = true
      // A picture without sound may start on its own; the sound has an element of its own.
      target.muted = true
    }
    target.srcObject = new MediaStream([this.mediaStreamTrack])
    this.elements.add(target)
    // Where the page may not play yet, autoplay starts it once it may.
    void target.play().catch(() => {})
    return target
  }

  /** Stops showing the track in the element given, or in every element; the elements left. */
  detach(element?: HTMLMediaElement): HTMLMediaElement[] {
    const targets = element ? (this.elements.has(element) ? [element] : []) : [...this.elements]
    for (const target of targets) {
      target.srcObject = null
      this.elements.delete(target)
    }
    return targets
  }
}

// The camera: pictures are drawn as they arrive; one that arrives while another is still
// being decoded waits, and a newer one replaces it, so the picture never lags behind.
class PictureFeed {
  readonly canvas = document.createElement('canvas')
  readonly track: RemoteTrack
  private readonly context: CanvasRenderingContext2D
  private waiting: Uint8Array<ArrayBuffer> | null = null
  private decoding = false
  private stopped = false

  constructor(
    ready: FeedReady,
    private readonly onFirstPicture: () => void,
  ) {
    this.canvas.width = ready.video.width
    this.canvas.height = ready.video.height
    const context = this.canvas.getContext('2d')
    if (!context) throw new Error('No 2D canvas for the preview picture')
    this.context = context
    // Painted black at once, so the captured stream has a first picture to show.
    context.fillRect(0, 0, this.canvas.width, this.canvas.height)
    // With a frame rate: WebKitGTK's capture without one keeps only the first picture.
    const [videoTrack] = this.canvas.captureStream(ready.video.framesPerSecond).getVideoTracks()
    if (!videoTrack) throw new Error('The preview canvas gave no video track')
    this.track = new RemoteTrack(Track.Kind.Video, videoTrack)
  }

  show(jpeg: Uint8Array<ArrayBuffer>): void {
    this.waiting = jpeg
    if (!this.decoding) void this.drawWaiting()
  }

  private async drawWaiting(): Promise<void> {
    this.decoding = true
    let first = false
    while (this.waiting && !this.stopped) {
      const jpeg = this.waiting
      this.waiting = null
      try {
        const picture = await createImageBitmap(new Blob([jpeg], { type: 'image/jpeg' }))
        if (!this.stopped) {
          this.context.drawImage(picture, 0, 0, this.canvas.width, this.canvas.height)
          first = true
        }
        picture.close()
      } catch (error) {
        log.warn('Dropped a preview picture that did not decode', { error: String(error) })
      }
      if (first) {
        first = false
        this.onFirstPicture()
      }
    }
    this.decoding = false
  }

  stop(): void {
    this.stopped = true
    this.track.mediaStreamTrack.stop()
  }
}

// The microphone: samples go to the worklet, which plays them into the destination's stream.
// Sound that arrives while the worklet is loading waits for it.
class SoundFeed {
  readonly track: RemoteTrack
  private readonly context: AudioContext
  private readonly destination: MediaStreamAudioDestinationNode
  private node: AudioWorkletNode | null = null
  private pending: Float32Array[] = []
  private started = false
  private stopped = false

  constructor(
    private readonly ready: FeedReady,
    private readonly onFirstSound: () => void,
  ) {
    this.context = new AudioContext()
    this.destination = this.context.createMediaStreamDestination()
    const [audioTrack] = this.destination.stream.getAudioTracks()
    if (!audioTrack) throw new Error('The preview sound gave no audio track')
    this.track = new RemoteTrack(Track.Kind.Audio, audioTrack)
    void this.load()
  }

  private async load(): Promise<void> {
    try {
      await addWorkletModule(this.context, workletSource, false)
    } catch (error) {
      log.warn('The preview sound could not start', { error: String(error) })
      return
    }
    if (this.stopped) return
    const node = new AudioWorkletNode(this.context, 'talvane-feed-audio', {
      numberOfInputs: 0,
      numberOfOutputs: 1,
      outputChannelCount: [1],
      processorOptions: { feedRate: this.ready.audio.sampleRate },
    })
    node.connect(this.destination)
    // A silent path to the speakers as well, so that every engine keeps pulling the graph.
    const silence = this.context.createGain()
    silence.gain.value = 0
    node.connect(silence)
    silence.connect(this.context.destination)
    this.node = node
    if (this.context.state === 'suspended') void this.context.resume().catch(() => {})
    const pending = this.pending
    this.pending = []
    for (const samples of pending) this.play(samples)
  }

  play(samples: Float32Array): void {
    if (this.stopped) return
    if (!this.node) {
      this.pending.push(samples)
      return
    }
    this.node.port.postMessage(samples, [samples.buffer])
    if (!this.started) {
      this.started = true
      this.onFirstSound()
    }
  }

  stop(): void {
    this.stopped = true
    if (this.node) {
      this.node.port.postMessage('stop')
      this.node.disconnect()
    }
    this.track.mediaStreamTrack.stop()
    void this.context.close().catch(() => {})
  }
}

type State = 'new' | 'connecting' | 'connected' | 'closed'

// The wait between a room's end and its tracks' end.
const trackStopDelayMs = 1_000

export class Room {
  private state: State = 'new'
  private socket: WebSocket | null = null
  private picture: PictureFeed | null = null
  private sound: SoundFeed | null = null
  private readonly subscribed = new Set<RemoteTrack>()
  private readonly listeners = new Map<RoomEvent, Set<unknown>>()
  private refuseConnect: ((error: Error) => void) | null = null

  constructor(readonly options: RoomOptions = {}) {}

  on<E extends RoomEvent>(event: E, listener: RoomEventListeners[E]): this {
    const set = this.listeners.get(event) ?? new Set<unknown>()
    set.add(listener)
    this.listeners.set(event, set)
    return this
  }

  off<E extends RoomEvent>(event: E, listener: RoomEventListeners[E]): this {
    this.listeners.get(event)?.delete(listener)
    return this
  }

  private emit<E extends RoomEvent>(event: E, ...args: Parameters<RoomEventListeners[E]>): void {
    for (const listener of [...(this.listeners.get(event) ?? [])]) {
      try {
        ;(listener as (...values: Parameters<RoomEventListeners[E]>) => void)(...args)
      } catch (error) {
        log.warn('A room listener failed', { event, error: String(error) })
      }
    }
  }

  /** Joins the room at `url` with the viewer token; resolves once the feed has opened. */
  connect(url: string, token: string): Promise<void> {
    if (this.state !== 'new') return Promise.reject(new Error('This room has been joined already'))
    this.state = 'connecting'
    return new Promise<void>((resolve, reject) => {
      this.refuseConnect = reject
      let socket: WebSocket
      try {
        const address = new URL(url)
        address.searchParams.set('token', token)
        socket = new WebSocket(address)
      } catch (error) {
        this.refuseConnect = null
        this.state = 'closed'
        reject(asError(error))
        return
      }
      socket.binaryType = 'arraybuffer'
      this.socket = socket
      socket.onmessage = (event: MessageEvent<string | ArrayBuffer>) => {
        if (typeof event.data !== 'string') {
          if (this.state === 'connected') this.receive(event.data)
          return
        }
        const frame = readFeedText(event.data)
        // A renewed token needs nothing of us: the connection goes on with it.
        if (frame?.type !== 'ready' || this.state !== 'connecting') return
        this.state = 'connected'
        this.refuseConnect = null
        this.open(frame)
        resolve()
      }
      socket.onclose = (event) => {
        if (this.state === 'closed') return
        const reason = this.state === 'connecting' ? 'failed' : 'server'
        log.info('The preview feed closed', { code: event.code, reason: event.reason })
        this.end(reason, `The preview closed (${event.code}${event.reason ? `: ${event.reason}` : ''})`)
      }
    })
  }

  /** Leaves the room; the tracks end. */
  async disconnect(): Promise<void> {
    if (this.state === 'closed') return
    if (this.state === 'new') {
      this.state = 'closed'
      return
    }
    this.end('client', 'Left the room before it opened')
  }

  private open(ready: FeedReady): void {
    try {
      const picture = new PictureFeed(ready, () => this.subscribe(picture.track))
      this.picture = picture
    } catch (error) {
      log.warn('The preview picture could not start', { error: String(error) })
    }
    try {
      const sound = new SoundFeed(ready, () => this.subscribe(sound.track))
      this.sound = sound
    } catch (error) {
      log.warn('The preview sound could not start', { error: String(error) })
    }
  }

  private subscribe(track: RemoteTrack): void {
    if (this.state !== 'connected' || this.subscribed.has(track)) return
    this.subscribed.add(track)
    this.emit(RoomEvent.TrackSubscribed, track)
  }

  private receive(buffer: ArrayBuffer): void {
    const packet = readFeedPacket(buffer)
    if (packet?.kind === 'picture') this.picture?.show(packet.jpeg)
    else if (packet?.kind === 'sound') this.sound?.play(packet.samples)
  }

  private end(reason: DisconnectReason, message: string): void {
    const wasConnected = this.state === 'connected'
    this.state = 'closed'
    const socket = this.socket
    this.socket = null
    if (socket) {
      socket.onmessage = null
      socket.onclose = null
      if (socket.readyState === WebSocket.CONNECTING || socket.readyState === WebSocket.OPEN) socket.close(1000)
    }
    const picture = this.picture
    const sound = this.sound
    this.picture = null
    this.sound = null
    const refuse = this.refuseConnect
    this.refuseConnect = null
    refuse?.(new Error(message))
    // Whatever plays a track lets it go before the track ends: WebKit's media pipelines are
    // not to be left playing a track that stops under them.
    for (const track of [...this.subscribed]) {
      this.subscribed.delete(track)
      this.emit(RoomEvent.TrackUnsubscribed, track)
    }
    if (wasConnected) this.emit(RoomEvent.Disconnected, reason)
    // Listeners that let go in their next render (a level meter's own audio context) have by then.
    setTimeout(() => {
      picture?.stop()
      sound?.stop()
    }, trackStopDelayMs)
  }
}
