// The recordings this window is still making: their chunks are not yet a whole
// recording, so the recovery page neither lists nor discards them.
const inProgress = new Set<string>()

export function markRecordingInProgress(recoveryId: string): void {
  inProgress.add(recoveryId)
}

export function forgetRecordingInProgress(recoveryId: string): void {
  inProgress.delete(recoveryId)
}

export function isRecordingInProgress(recoveryId: string): boolean {
  return inProgress.has(recoveryId)
}

/** Every recording this window is still making. */
export function recordingsInProgress(): string[] {
  return [...inProgress]
}
