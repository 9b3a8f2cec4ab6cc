import { z } from 'zod'
import { invoke } from './commands'

// The desktop host's own microphone capture: it records the microphone a page names by its
// label and encodes it to Opus itself, so the page runs no audio graph to record.

export interface HostMicrophone {
  sampleRate: number
  channels: number
  /** Samples in each packet. */
  frameSamples: number
  /** The track's OpusHead. */
  header: Uint8Array<ArrayBuffer>
}

export interface HostMicrophonePackets {
  /** Index of the first packet here, counted from the start of the recording. */
  first: number
  packets: Uint8Array<ArrayBuffer>[]
  /** Why the host's capture stopped on its own, else null. */
  failure: string | null
}

const startedAnswer = z.object({
  sampleRate: z.number().int().positive(),
  channels: z.number().int().positive(),
  frameSamples: z.number().int().positive(),
  header: z.base64(),
})

const packetsAnswer = z.object({
  first: z.number().int().nonnegative(),
  packets: z.array(z.base64()),
  failure: z.string().nullable(),
})

function fromBase64(text: string): Uint8Array<ArrayBuffer> {
  return Uint8Array.from(atob(text), (char) => char.charCodeAt(0))
}

function toPackets(answer: unknown): HostMicrophonePackets {
  const parsed = packetsAnswer.parse(answer)
  return { first: parsed.first, packets: parsed.packets.map(fromBase64), failure: parsed.failure }
}

/** Starts recording the microphone of that label; rejects when the host cannot tell which it is. */
export async function startHostMicrophone(label: string): Promise<HostMicrophone> {
  const started = startedAnswer.parse(await invoke('start_microphone_capture', { label }))
  return { ...started, header: fromBase64(started.header) }
}

/** The packets made since the last call. */
export async function takeHostMicrophonePackets(): Promise<HostMicrophonePackets> {
  return toPackets(await invoke('take_microphone_packets'))
}

/** While paused the host keeps none of the sound; the track goes on where it stood. */
export async function pauseHostMicrophone(paused: boolean): Promise<void> {
  await invoke(paused ? 'pause_microphone_capture' : 'resume_microphone_capture')
}

/** Ends the capture; resolves with the rest of the packets. */
export async function stopHostMicrophone(): Promise<HostMicrophonePackets> {
  return toPackets(await invoke('stop_microphone_capture'))
}
