// Recordings uploaded to the local server for the waveform tests: speech read by flite with
// silence after it, and a file that no decoder can read.
import { execFile } from 'node:child_process'
import { mkdtemp, readFile, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import '../../uploads/testing/nodeBlobs'
import { uploadFile } from '../../uploads'

const run = promisify(execFile)

export interface SpokenUpload {
  uploadId: string
  /** Seconds of speech at the start. */
  speechSeconds: number
  /** Seconds of the whole recording: the speech, then silence. */
  seconds: number
}

/** A WAV of a sentence read by flite's awb voice and `silenceSeconds` of silence, uploaded as a new session. */
export async function uploadSpokenRecording(title: string, silenceSeconds = 3): Promise<SpokenUpload> {
  const folder = await mkdtemp(join(tmpdir(), 'talvane-waveform-'))
  try {
    const speech = join(folder, 'speech.wav')
    const clip = join(folder, 'clip.wav')
    await run('flite', ['-voice', 'awb', '-t', 'Plants turn sunlight into sugar in their leaves.', '-o', speech])
    await run('sox', [speech, clip, 'pad', '0', String(silenceSeconds)])
    const speechSeconds = Number((await run('soxi', ['-D', speech])).stdout)
    const seconds = speechSeconds + silenceSeconds
    const file = new File([await readFile(clip)], 'clip.wav', { type: 'audio/wav' })
    const uploadId = await uploadFile({ file, title, filename: 'clip.wav', durationMs: Math.round(seconds * 1000) })
    return { uploadId, speechSeconds, seconds }
  } finally {
    await rm(folder, { recursive: true, force: true })
  }
}

/** Bytes that claim to be a WebM recording and are none, uploaded as a new session. */
export function uploadUnreadableRecording(title: string, durationMs: number): Promise<string> {
  const bytes = Uint8Array.from({ length: 50_000 }, (_, index) => (index * 7919) % 251)
  const file = new File([bytes], 'broken.webm', { type: 'audio/webm' })
  return uploadFile({ file, title, filename: 'broken.webm', durationMs })
}
