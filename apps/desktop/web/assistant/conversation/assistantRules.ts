import type { AgentVoice } from '../../core/auth'

export type AssistantRole = 'user' | 'agent'

export interface AssistantMessage {
  role: AssistantRole
  text: string
}

/** One message per non-empty line, in order. */
export function splitMessageLines(role: AssistantRole, text: string): AssistantMessage[] {
  return text
    .split(/\r\n|\r|\n/)
    .filter((line) => line.trim() !== '')
    .map((line) => ({ role, text: line }))
}

/** The preferred voice when the agent offers it, else the agent's default. */
export function chooseAgentVoice(
  voices: readonly AgentVoice[],
  preferredVoiceId: string | undefined,
  defaultVoiceId: string,
): string {
  if (preferredVoiceId && voices.some((voice) => voice.voiceId === preferredVoiceId)) return preferredVoiceId
  return defaultVoiceId
}

/** The microphone level 0 to 10 from byte frequency data. */
export function meterLevel(data: Uint8Array | undefined): number {
  if (!data || data.length === 0) return 0
  let largest = 0
  for (const value of data) if (value > largest) largest = value
  return Math.floor((largest / 255) * 10)
}

/** The agent's output level 0 to 1 from byte frequency data. */
export function outputLevel(data: Uint8Array | undefined): number {
  if (!data || data.length === 0) return 0
  let largest = 0
  for (const value of data) if (value > largest) largest = value
  return largest / 255
}

export const speechStartScore = 0.9
export const speechEndScore = 0.1
export const silenceMs = 1000
export const thinkingSpeechMs = 2000
export const thinkingOffMs = 30000

export interface SpeechDetector {
  /** One voice-activity score from 0 to 1. */
  score(vadScore: number): void
  /** Forgets the speech, cancels both timers and clears thinking (an answer came, or the conversation ended). */
  reset(): void
}

/**
 * Guesses that the agent is thinking: speech of two seconds or more, then a second of
 * silence. Scores between the two thresholds change nothing, so pauses between words
 * neither start nor end speech.
 */
export function createSpeechDetector(
  setThinking: (thinking: boolean) => void,
  now: () => number = Date.now,
): SpeechDetector {
  let speaking = false
  let speechStart: number | null = null
  let silenceTimer: ReturnType<typeof setTimeout> | null = null
  let thinkingTimer: ReturnType<typeof setTimeout> | null = null

  const cancelThinkingOff = () => {
    if (thinkingTimer !== null) clearTimeout(thinkingTimer)
    thinkingTimer = null
  }
  const cancelSilence = () => {
    if (silenceTimer !== null) clearTimeout(silenceTimer)
    silenceTimer = null
  }

  return {
    score(vadScore) {
      if (vadScore >= speechStartScore) {
        cancelSilence()
        if (!speaking) speechStart = now()
        speaking = true
        return
      }
      if (vadScore > speechEndScore || !speaking || silenceTimer !== null) return
      const length = speechStart === null ? 0 : now() - speechStart
      silenceTimer = setTimeout(() => {
        silenceTimer = null
        speaking = false
        speechStart = null
        if (length < thinkingSpeechMs) return
        setThinking(true)
        cancelThinkingOff()
        thinkingTimer = setTimeout(() => {
          thinkingTimer = null
          setThinking(false)
        }, thinkingOffMs)
      }, silenceMs)
    },
    reset() {
      cancelSilence()
      cancelThinkingOff()
      speaking = false
      speechStart = null
      setThinking(false)
    },
  }
}
