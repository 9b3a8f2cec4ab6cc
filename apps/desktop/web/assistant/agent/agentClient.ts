// The agent client: the whole surface the study assistant uses of a conversational-agent
// service. Ours talks to the local server's study agent over one WebSocket: the microphone
// goes up as 16 kHz PCM, the answers come back as text lines and PCM speech played through
// Web Audio. The microphone is opened only once the conversation is unmuted. Another
// service's client can stand in here with the same surface.
import { z } from 'zod'
import { pcm16Base64, startSpeechCapture, type SpeechCapture } from '../../captions'
import { getApiBaseUrl } from '../../core/http'
import { createLogger } from '../../core/logger'

const log = createLogger('AgentClient')

export type AgentMode = 'speaking' | 'listening'

/**
 * What `onError` is about: a refusal the conversation goes on after (`closed` false: a
 * question too long, too many waiting, an answer that failed), or its end (`closed` true).
 */
export interface AgentErrorContext {
  code: string | number
  closed: boolean
}

export interface AgentSessionOptions {
  conversationToken: string
  /** The service's transport; ours always uses its WebSocket. */
  connectionType?: 'webrtc' | 'websocket'
  inputDeviceId?: string
  overrides?: { tts?: { voiceId?: string } }
  onConnect?: (props: { conversationId: string }) => void
  onMessage?: (props: { source: 'user' | 'ai'; message: string }) => void
  onDisconnect?: (details: { reason: string }) => void
  onError?: (message: string, context?: AgentErrorContext) => void
  onModeChange?: (props: { mode: AgentMode }) => void
  onVadScore?: (props: { vadScore: number }) => void
}

export interface AgentConversation {
  setMicMuted(muted: boolean): void
  changeInputDevice(options: { inputDeviceId: string }): Promise<void>
  setVolume(options: { volume: number }): void
  endSession(): Promise<void>
  sendUserMessage(text: string): void
  sendUserActivity(): void
  getInputByteFrequencyData(): Uint8Array | undefined
  getOutputByteFrequencyData(): Uint8Array | undefined
}

export const agentConversationPath = '/v1/agent/conversation'
/** The longest question the agent takes, in characters. */
export const agentQuestionMaxLength = 2000
const speechRate = 16000
// 100 ms: the pause that ends a question is heard within a chunk of its end.
const chunkSamples = 1600
// The agent checks the token and readies itself before it starts; a start that takes longer has failed.
export const agentStartTimeoutMs = 30_000

const ServerFrame = z.discriminatedUnion('type', [
  z.object({ type: z.literal('conversation_started'), conversation_id: z.string() }),
  z.object({ type: z.literal('mode'), mode: z.enum(['speaking', 'listening']) }),
  z.object({ type: z.literal('vad_score'), vad_score: z.number() }),
  z.object({ type: z.literal('user_transcript'), text: z.string() }),
  z.object({ type: z.literal('agent_response'), answer_id: z.union([z.string(), z.number()]), text: z.string() }),
  z.object({
    type: z.literal('audio'),
    answer_id: z.union([z.string(), z.number()]),
    sample_rate: z.number().int().positive(),
    audio_base_64: z.string(),
  }),
  z.object({ type: z.literal('interruption'), answer_id: z.union([z.string(), z.number()]) }),
  z.object({ type: z.literal('error'), code: z.string(), message: z.string() }),
  z.object({ type: z.literal('conversation_ended'), reason: z.string(), message: z.string() }),
])
type ServerFrame = z.infer<typeof ServerFrame>

/** The socket's address on the API's own host, ws for http and wss for https. */
export function agentConversationUrl(apiBaseUrl: string, token: string, voiceId?: string): string {
  const base = new URL(apiBaseUrl || window.location.origin)
  base.protocol = base.protocol === 'https:' ? 'wss:' : 'ws:'
  base.pathname = agentConversationPath
  base.search = ''
  base.searchParams.set('token', token)
  if (voiceId) base.searchParams.set('voice_id', voiceId)
  return base.toString()
}

/** Signed 16-bit little-endian PCM in Base64 as float samples. */
export function decodePcm16(base64: string): Float32Array {
  const binary = atob(base64)
  const samples = new Float32Array(binary.length >> 1)
  for (let index = 0; index < samples.length; index += 1) {
    const low = binary.charCodeAt(index * 2)
    const high = binary.charCodeAt(index * 2 + 1)
    const value = (high << 8) | low
    samples[index] = (value >= 0x8000 ? value - 0x10000 : value) / 32768
  }
  return samples
}

function analyser(context: AudioContext): AnalyserNode {
  const node = context.createAnalyser()
  node.fftSize = 256
  node.smoothingTimeConstant = 0.5
  return node
}

function frequencyData(node: AnalyserNode | null): Uint8Array | undefined {
  if (!node) return undefined
  const data = new Uint8Array(node.frequencyBinCount)
  node.getByteFrequencyData(data)
  return data
}

function openOutput(): { context: AudioContext; gain: GainNode; analyser: AnalyserNode } | null {
  try {
    const context = new AudioContext()
    const gain = context.createGain()
    const node = analyser(context)
    gain.connect(node)
    node.connect(context.destination)
    return { context, gain, analyser: node }
  } catch (error) {
    log.warn('No audio output: the agent is not heard', { error: String(error) })
    return null
  }
}

class LocalAgentConversation implements AgentConversation {
  // Absent where the platform has no audio output: the conversation goes on as text.
  private readonly output: { context: AudioContext; gain: GainNode; analyser: AnalyserNode } | null
  private inputAnalyser: AnalyserNode | null = null
  private inputSource: MediaStreamAudioSourceNode | null = null
  private stream: MediaStream | null = null
  private capture: SpeechCapture | null = null
  // Muted until the caller unmutes it: a conversation started for typing never opens the microphone.
  private micMuted = true
  private deviceId: string | undefined
  private talking = false
  private ended = false
  private failed: string | null = null
  private playHead = 0
  private readonly playing = new Map<string, Set<AudioBufferSourceNode>>()
  private readonly dropped = new Set<string>()
  private settleStart: ((refusal: Error | null) => void) | null = null
  /** Settles once the agent has started the conversation, or has refused or failed to. */
  readonly started: Promise<void>

  constructor(
    private readonly socket: WebSocket,
    private readonly options: AgentSessionOptions,
  ) {
    this.output = openOutput()
    this.deviceId = options.inputDeviceId
    this.started = new Promise<void>((resolve, reject) => {
      const timer = setTimeout(
        () => this.refuse(new Error('The study agent did not start in time')),
        agentStartTimeoutMs,
      )
      this.settleStart = (refusal) => {
        clearTimeout(timer)
        this.settleStart = null
        if (refusal) reject(refusal)
        else resolve()
      }
    })
    socket.addEventListener('message', (event) => this.onFrame(event.data))
    socket.addEventListener('close', (event) => this.onClose(event))
  }

  // Before the start nothing is reported through the callbacks: the start itself fails.
  private refuse(refusal: Error): void {
    if (!this.settleStart) return
    this.settleStart(refusal)
    this.ended = true
    this.teardown()
    if (this.socket.readyState === WebSocket.OPEN || this.socket.readyState === WebSocket.CONNECTING)
      this.socket.close(1000)
  }

  private send(frame: Record<string, unknown>): void {
    if (this.socket.readyState === WebSocket.OPEN) this.socket.send(JSON.stringify(frame))
  }

  private onFrame(data: unknown): void {
    if (typeof data !== 'string') return
    let frame: ServerFrame
    try {
      const parsed = ServerFrame.safeParse(JSON.parse(data))
      if (!parsed.success) {
        log.warn('Dropped an agent frame not understood')
        return
      }
      frame = parsed.data
    } catch {
      log.warn('Dropped an agent frame that is not JSON')
      return
    }
    switch (frame.type) {
      case 'conversation_started':
        if (!this.settleStart) return
        this.settleStart(null)
        this.talking = true
        if (this.output?.context.state === 'suspended') void this.output.context.resume().catch(() => {})
        this.options.onConnect?.({ conversationId: frame.conversation_id })
        if (!this.micMuted) void this.openMicrophone()
        return
      case 'mode':
        this.options.onModeChange?.({ mode: frame.mode })
        return
      case 'vad_score':
        this.options.onVadScore?.({ vadScore: frame.vad_score })
        return
      case 'user_transcript':
        this.options.onMessage?.({ source: 'user', message: frame.text })
        return
      case 'agent_response':
        this.options.onMessage?.({ source: 'ai', message: frame.text })
        return
      case 'audio':
        this.play(String(frame.answer_id), frame.sample_rate, frame.audio_base_64)
        return
      case 'interruption':
        this.interrupt(String(frame.answer_id))
        return
      case 'error':
        log.warn('Agent error', { code: frame.code })
        if (this.settleStart) {
          this.refuse(new Error(`The study agent refused the conversation: ${frame.message} (${frame.code})`))
          return
        }
        // Told at once; when the socket closes after it, the close says that the conversation ended.
        this.failed = frame.message
        this.options.onError?.(frame.message, { code: frame.code, closed: false })
        return
      case 'conversation_ended':
        log.info('Agent ended the conversation', { reason: frame.reason })
        return
    }
  }

  private onClose(event: CloseEvent): void {
    if (this.settleStart) {
      this.refuse(new Error(`The study agent closed the connection before it started (${event.code})`))
      return
    }
    // A start that failed has been reported as such.
    if (!this.talking) return
    const closedByUs = this.ended
    this.ended = true
    this.teardown()
    if (!closedByUs && event.code !== 1000)
      this.options.onError?.(this.failed ?? 'The agent connection closed', { code: event.code, closed: true })
    this.options.onDisconnect?.({ reason: closedByUs ? 'user' : event.code === 1000 ? 'agent' : 'error' })
  }

  private play(answerId: string, sampleRate: number, base64: string): void {
    if (this.dropped.has(answerId) || !this.output) return
    const { context, gain } = this.output
    const samples = decodePcm16(base64)
    if (samples.length === 0) return
    const buffer = context.createBuffer(1, samples.length, sampleRate)
    buffer.copyToChannel(samples as Float32Array<ArrayBuffer>, 0)
    const source = context.createBufferSource()
    source.buffer = buffer
    source.connect(gain)
    const startAt = Math.max(context.currentTime, this.playHead)
    source.start(startAt)
    this.playHead = startAt + buffer.duration
    const sources = this.playing.get(answerId) ?? new Set()
    sources.add(source)
    this.playing.set(answerId, sources)
    source.onended = () => {
      sources.delete(source)
      if (sources.size === 0) this.playing.delete(answerId)
    }
  }

  private interrupt(answerId: string): void {
    this.dropped.add(answerId)
    for (const source of this.playing.get(answerId) ?? []) {
      try {
        source.stop()
      } catch {
        // Already stopped.
      }
    }
    this.playing.delete(answerId)
    this.playHead = this.output?.context.currentTime ?? 0
  }

  private async openMicrophone(): Promise<void> {
    if (this.stream || this.ended) return
    const audio: MediaTrackConstraints = this.deviceId ? { deviceId: { exact: this.deviceId } } : {}
    let stream: MediaStream
    try {
      stream = await navigator.mediaDevices.getUserMedia({
        audio: { ...audio, echoCancellation: true, noiseSuppression: true, channelCount: 1 },
      })
    } catch (error) {
      log.warn('Microphone unavailable: the conversation goes on by text', { error: String(error) })
      return
    }
    if (this.ended || this.micMuted || this.stream) {
      for (const track of stream.getTracks()) track.stop()
      return
    }
    this.stream = stream
    try {
      if (this.output) {
        const meter = analyser(this.output.context)
        this.inputSource = this.output.context.createMediaStreamSource(stream)
        this.inputSource.connect(meter)
        this.inputAnalyser = meter
      }
    } catch (error) {
      // The meter stays at rest; the microphone still goes up.
      log.warn('No microphone meter', { error: String(error) })
    }
    try {
      const capture = await startSpeechCapture(stream, speechRate, chunkSamples, (samples) => {
        if (!this.micMuted && this.talking) this.send({ type: 'user_audio_chunk', audio_base_64: pcm16Base64(samples) })
      })
      if (this.stream !== stream) capture.stop()
      else this.capture = capture
    } catch (error) {
      log.warn('Microphone capture failed', { error: String(error) })
      this.closeMicrophone()
    }
  }

  private closeMicrophone(): void {
    this.capture?.stop()
    this.capture = null
    this.inputSource?.disconnect()
    this.inputSource = null
    this.inputAnalyser = null
    for (const track of this.stream?.getTracks() ?? []) track.stop()
    this.stream = null
  }

  private teardown(): void {
    this.closeMicrophone()
    for (const answerId of [...this.playing.keys()]) this.interrupt(answerId)
    void this.output?.context.close().catch(() => {})
  }

  setMicMuted(muted: boolean): void {
    if (muted === this.micMuted) return
    this.micMuted = muted
    if (muted) {
      this.closeMicrophone()
      this.send({ type: 'user_audio_end' })
    } else if (this.talking) {
      void this.openMicrophone()
    }
  }

  async changeInputDevice({ inputDeviceId }: { inputDeviceId: string }): Promise<void> {
    if (inputDeviceId === this.deviceId && this.stream) return
    this.deviceId = inputDeviceId
    if (!this.stream) return
    this.closeMicrophone()
    await this.openMicrophone()
  }

  setVolume({ volume }: { volume: number }): void {
    if (this.output) this.output.gain.gain.value = Number.isFinite(volume) ? Math.max(0, Math.min(1, volume)) : 0
  }

  async endSession(): Promise<void> {
    if (this.ended) return
    this.ended = true
    this.teardown()
    if (this.socket.readyState === WebSocket.OPEN || this.socket.readyState === WebSocket.CONNECTING)
      this.socket.close(1000)
  }

  sendUserMessage(text: string): void {
    this.send({ type: 'user_message', text })
  }

  sendUserActivity(): void {
    this.send({ type: 'user_activity' })
  }

  getInputByteFrequencyData(): Uint8Array | undefined {
    return this.micMuted ? undefined : frequencyData(this.inputAnalyser)
  }

  getOutputByteFrequencyData(): Uint8Array | undefined {
    return this.ended ? undefined : frequencyData(this.output?.analyser ?? null)
  }
}

/**
 * Opens a conversation; resolves once the agent has started it (the token checked, the agent
 * ready), rejects when it refuses, closes first, cannot be reached or does not start in time.
 */
async function startSession(options: AgentSessionOptions): Promise<AgentConversation> {
  const url = agentConversationUrl(getApiBaseUrl(), options.conversationToken, options.overrides?.tts?.voiceId)
  const conversation = new LocalAgentConversation(new WebSocket(url), options)
  await conversation.started
  return conversation
}

export const Conversation = { startSession }
