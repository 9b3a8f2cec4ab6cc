/** What one speech-to-text client is made with. */
export interface ScribeConfig {
  /** Single-use: a new one from the server for every client. */
  token: string
  /** Hz; the rate of every audio chunk sent. */
  sampleRate?: number
  commitStrategy?: string
  /** Absent or empty: the service detects the language. */
  languageCode?: string
  vadSilenceThresholdSeconds?: number
}

export interface ScribeWord {
  text: string
  start: number
  end: number
  type: string
  speakerId: string | null
}

export type ScribeEvent =
  | { type: 'session_started'; sessionId: string }
  | { type: 'partial'; text: string }
  | { type: 'committed'; text: string; words: ScribeWord[]; languageCode: string | null }
  | { type: 'error'; message: string }
  /** The service ended the session normally: nothing more will arrive. */
  | { type: 'closed' }

export const defaultScribeSampleRate = 16000
/** Samples in one audio chunk: 256 ms at 16 kHz. */
export const scribeFrameSamples = 4096
