import type { TFunction } from 'i18next'
import { i18nInstance } from '../../i18n'
import { transcribingStatus, type UploadStatusInfo } from '../../uploads'

export const transcriptionPollMs = 5_000
export const maxConsecutiveFailures = 3
export const completionRedirectMs = 1_500
/** A transcription of the longest recording finishes well inside this; past it the poll gives up. */
export const transcriptionPollCapMs = 4 * 60 * 60 * 1_000

// The progress, completion and failed-checks lines are the same English in every display
// language; the lines of a failed or overlong transcription are translated.
export const statusTexts = {
  complete: 'Transcription complete!',
  checksFailed: 'Status check failed - your file is still being processed.',
} as const
const statusKeys = {
  failed: 'upload.transcriptionFailedStatus',
  timedOut: 'upload.transcriptionTakingLongStatus',
} as const

function endStatus(how: TranscriptionPollEnd, t: TFunction): string {
  return how === 'complete' || how === 'checksFailed' ? statusTexts[how] : t(statusKeys[how])
}

const failedStatuses = new Set(['failed', 'error'])

export function transcriptionProgress(successfulPolls: number): number {
  return Math.min(95, 5 * successfulPolls)
}

export function isFailedTranscription(answer: UploadStatusInfo): boolean {
  return (
    failedStatuses.has(answer.status) ||
    (typeof answer.sollwickProjectStatus === 'string' && failedStatuses.has(answer.sollwickProjectStatus))
  )
}

export type TranscriptionPollEnd = 'complete' | 'failed' | 'checksFailed' | 'timedOut'

export interface TranscriptionPollHooks {
  getStatus: (uploadId: string) => Promise<UploadStatusInfo>
  setStatus: (text: string) => void
  /** Called once when the poll ends by itself, never after `stop`. */
  onEnd: (end: TranscriptionPollEnd) => void
  /** 1.5 s after completion, unless stopped meanwhile. */
  onRedirect: () => void
  /** A failed check is logged by the caller. */
  onCheckFailed: (error: unknown) => void
  /** False once the user has changed (a sign-out): the poll then ends quietly. */
  isCurrent: () => boolean
  now?: () => number
  /** The display language's texts (the runtime's unless given). */
  t?: TFunction
}

/**
 * Follows an upload's transcription: one request every 5 s, never two at once, until the
 * abstract arrives, the transcription fails, three checks in a row fail, or the time cap
 * passes. Returns the stop that ends it quietly (the page leaving, a sign-out).
 */
export function startTranscriptionPoll(uploadId: string, hooks: TranscriptionPollHooks): () => void {
  const now = hooks.now ?? Date.now
  const t = hooks.t ?? i18nInstance.t
  const startedAt = now()
  let successes = 0
  let failures = 0
  let stopped = false
  let timer: ReturnType<typeof setTimeout> | undefined

  const end = (how: TranscriptionPollEnd) => {
    stopped = true
    hooks.setStatus(endStatus(how, t))
    hooks.onEnd(how)
    if (how === 'complete') timer = setTimeout(() => hooks.onRedirect(), completionRedirectMs)
  }

  const tick = async () => {
    if (stopped) return
    if (!hooks.isCurrent()) {
      stopped = true
      return
    }
    try {
      const answer = await hooks.getStatus(uploadId)
      if (stopped || !hooks.isCurrent()) return
      successes += 1
      failures = 0
      if (answer.abstract) return end('complete')
      if (isFailedTranscription(answer)) return end('failed')
      hooks.setStatus(transcribingStatus(transcriptionProgress(successes)))
    } catch (error) {
      if (stopped || !hooks.isCurrent()) return
      hooks.onCheckFailed(error)
      failures += 1
      if (failures >= maxConsecutiveFailures) return end('checksFailed')
    }
    if (now() - startedAt >= transcriptionPollCapMs) return end('timedOut')
    schedule()
  }

  const schedule = () => {
    timer = setTimeout(() => void tick(), transcriptionPollMs)
  }

  schedule()
  return () => {
    stopped = true
    clearTimeout(timer)
  }
}
