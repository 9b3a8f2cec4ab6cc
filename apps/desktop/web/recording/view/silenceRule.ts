export const silenceThreshold = 0.01
export const silenceDurationMs = 15_000
export const silenceSampleIntervalMs = 1000
export const silenceToastMs = 8000

/** The root mean square of unsigned time-domain bytes, each read as (b − 128) / 128. */
export function timeDomainRms(samples: Uint8Array): number {
  if (samples.length === 0) return 0
  let sum = 0
  for (const byte of samples) {
    const x = (byte - 128) / 128
    sum += x * x
  }
  return Math.sqrt(sum / samples.length)
}

export interface SilenceClock {
  /** When the current unbroken stretch of silence began, or null. */
  since: number | null
  /** The warning has been shown for this stretch. */
  warned: boolean
}

export const silenceClockReset: SilenceClock = { since: null, warned: false }

/** One sample of the level: the clock after it, and whether to warn now. */
export function silenceStep(clock: SilenceClock, rms: number, now: number): { clock: SilenceClock; warn: boolean } {
  if (rms >= silenceThreshold) return { clock: silenceClockReset, warn: false }
  if (clock.since === null) return { clock: { since: now, warned: false }, warn: false }
  if (!clock.warned && now - clock.since >= silenceDurationMs) return { clock: { ...clock, warned: true }, warn: true }
  return { clock, warn: false }
}
