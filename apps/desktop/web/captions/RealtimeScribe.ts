import { buildConfig } from '../core/config/buildConfig'
import { addLogSecret, createLogger, redactText } from '../core/logger'
import { audioChunkMessage } from './audioChunkMessage'
import { scribeEventFromFrame } from './scribeMessages'
import { buildScribeUrl } from './scribeUrl'
import { defaultScribeSampleRate, scribeFrameSamples, type ScribeConfig, type ScribeEvent } from './scribeTypes'
import { startSpeechCapture, type SpeechCapture } from './speechCapture'

const log = createLogger('RealtimeScribe')

const normalClosure = 1000

function stopTracks(stream: MediaStream | null): void {
  stream?.getTracks().forEach((track) => track.stop())
}

// The URL carries the token, and some platforms put the URL into their error texts.
function withoutToken(error: unknown): unknown {
  if (!(error instanceof Error)) return error
  const safe = new Error(redactText(error.message))
  safe.name = error.name
  return safe
}

/**
 * One live-captioning session: the microphone at 16 kHz mono, streamed over one WebSocket
 * to the speech-to-text service, its answers handed to one callback. Started once, stopped
 * once; it never reconnects.
 */
export class RealtimeScribe {
  private socket: WebSocket | null = null
  private capture: SpeechCapture | null = null
  private stream: MediaStream | null = null
  private connected = false
  private sessionStarted = false
  private stopping = false

  constructor(
    private readonly config: ScribeConfig,
    private readonly onEvent: (event: ScribeEvent) => void,
    private readonly serviceBaseUrl: string = buildConfig.sttBaseUrl,
  ) {
    addLogSecret(config.token)
  }

  /** Resolves once the connection is created; the session is ready at "session_started". */
  async start(deviceId?: string): Promise<void> {
    const rate = this.config.sampleRate ?? defaultScribeSampleRate
    const stream = await navigator.mediaDevices.getUserMedia({
      audio: {
        ...(deviceId ? { deviceId: { exact: deviceId } } : {}),
        sampleRate: { ideal: rate },
        channelCount: 1,
        echoCancellation: true,
        noiseSuppression: true,
      },
    })
    if (this.stopping) {
      stopTracks(stream)
      return
    }
    this.stream = stream
    let socket: WebSocket
    try {
      socket = new WebSocket(buildScribeUrl(this.serviceBaseUrl, { ...this.config, sampleRate: rate }))
    } catch (error) {
      throw withoutToken(error)
    }
    this.socket = socket
    socket.onopen = () => {
      this.connected = true
      void this.startAudioStreaming(rate)
    }
    socket.onmessage = (event: MessageEvent) => this.handleMessage(event.data)
    socket.onerror = () => this.onEvent({ type: 'error', message: 'WebSocket connection error' })
    socket.onclose = (event: CloseEvent) => {
      this.connected = false
      if (this.stopping) return
      if (event.code !== normalClosure)
        this.onEvent({ type: 'error', message: `Connection closed: ${event.reason || event.code}` })
      // A normal close still ends the session: the caller must not show it as live.
      else this.onEvent({ type: 'closed' })
    }
  }

  stop(): void {
    this.stopping = true
    this.connected = false
    this.capture?.stop()
    this.capture = null
    stopTracks(this.stream)
    this.stream = null
    const socket = this.socket
    this.socket = null
    if (!socket) return
    socket.onmessage = null
    socket.onerror = null
    socket.onopen = null
    if (socket.readyState === WebSocket.OPEN || socket.readyState === WebSocket.CONNECTING)
      socket.close(normalClosure, 'Session ended')
  }

  isConnected(): boolean {
    return this.connected
  }

  async startAudioStreaming(rate: number): Promise<void> {
    const stream = this.stream
    if (!stream) return
    let capture: SpeechCapture
    try {
      capture = await startSpeechCapture(stream, rate, scribeFrameSamples, (samples) => this.sendAudio(samples, rate))
    } catch (error) {
      if (this.stopping) return
      log.warn('Failed to capture the microphone for live captions', error)
      this.onEvent({ type: 'error', message: 'The microphone could not be captured' })
      return
    }
    // A stop while the worklet loaded: nothing may keep running.
    if (this.stopping) capture.stop()
    else this.capture = capture
  }

  handleMessage(data: unknown): void {
    try {
      if (typeof data !== 'string') throw new Error('The frame is not text')
      const event = scribeEventFromFrame(data)
      if (!event) return
      if (event.type === 'session_started') this.sessionStarted = true
      this.onEvent(event)
    } catch (error) {
      log.warn('Invalid JSON from scribe server', error)
    }
  }

  // Audio goes only into a session the service has started; what comes before or after is lost.
  private sendAudio(samples: Float32Array, rate: number): void {
    const socket = this.socket
    if (!this.connected || !this.sessionStarted || !socket || socket.readyState !== WebSocket.OPEN) return
    try {
      socket.send(audioChunkMessage(samples, rate))
    } catch {
      // The socket closed between the check and the send: the chunk is dropped, as any other late one.
    }
  }
}
