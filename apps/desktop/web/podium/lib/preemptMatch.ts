/** Whether taking over needs the podium's name typed: only when it has one. */
export function preemptNeedsName(podiumName: string | null | undefined): boolean {
  return typeof podiumName === 'string' && podiumName.trim() !== ''
}

/** The typed text confirms a take-over: no name is needed, or it is the name, blanks and letter case aside. */
export function preemptTextMatches(podiumName: string | null | undefined, typed: string): boolean {
  if (!preemptNeedsName(podiumName)) return true
  return typed.trim().toLowerCase() === (podiumName ?? '').trim().toLowerCase()
}
