// The recordings this window is still making: their chunks are not yet a whole
// recording, so the recovery page neither lists nor discards them until they end.
let inProgress: ReadonlySet<string> = new Set()
const listeners = new Set<() => void>()

function replace(next: ReadonlySet<string>): void {
  inProgress = next
  for (const listener of [...listeners]) listener()
}

export function markRecordingInProgress(recoveryId: string): void {
  if (!inProgress.has(recoveryId)) replace(new Set([...inProgress, recoveryId]))
}

export function forgetRecordingInProgress(recoveryId: string): void {
  if (inProgress.has(recoveryId)) replace(new Set([...inProgress].filter((id) => id !== recoveryId)))
}

export function isRecordingInProgress(recoveryId: string): boolean {
  return inProgress.has(recoveryId)
}

/** The recordings being made now; the same set until one starts or ends. */
export function recordingsInProgress(): ReadonlySet<string> {
  return inProgress
}

/** Told whenever a recording starts or ends; returns the unsubscribe. */
export function onRecordingsInProgressChange(listener: () => void): () => void {
  listeners.add(listener)
  return () => void listeners.delete(listener)
}
