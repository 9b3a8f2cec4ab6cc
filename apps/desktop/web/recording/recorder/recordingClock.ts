// Recorded time by the clock: runs while recording, holds while paused.
export interface RecordingClock {
  run(): void
  hold(): void
  elapsedMs(): number
}

export function createRecordingClock(now: () => number = () => performance.now()): RecordingClock {
  let heldMs = 0
  let runningSince: number | null = null
  return {
    run() {
      if (runningSince === null) runningSince = now()
    },
    hold() {
      if (runningSince === null) return
      heldMs += now() - runningSince
      runningSince = null
    },
    elapsedMs() {
      return heldMs + (runningSince === null ? 0 : now() - runningSince)
    },
  }
}
